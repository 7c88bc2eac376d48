# The libraries of the full-screen program, the export and --build, found once for the main build
# and for the fuzz targets' own project: ncursesw, ALSA, libsndfile and libsoxr.
set(CURSES_NEED_WIDE TRUE)
find_package(Curses REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(SOXR REQUIRED IMPORTED_TARGET soxr)
