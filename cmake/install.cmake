# Installation and the Debian package. `cmake --install` puts the programs, the WAV encoder and
# sound decoder modules (lib/sonavel/modules/), their man pages, the bash completion and the demo dumps under the prefix
# (bin/, share/man/man1/, share/bash-completion/completions/, share/doc/sonavel/examples/);
# `cpack -G DEB` in the build folder makes sonavel_VERSION_ARCH.deb from the same rules. Test
# programs stay in the build tree.
include(GNUInstallDirs)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS sonavel fz-sim fz-dump-maker RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The WAV encoder and sound decoder modules, where the program looks for them relative to its own
# folder.
install(TARGETS sonavel-wav sonavel-sounds LIBRARY DESTINATION ${module_folder})

# Man pages go out compressed, as Debian wants them; -n keeps the archive free of time stamps.
set(man_pages sonavel.1 fz-sim.1 fz-dump-maker.1)
set(compressed_pages)
foreach(page ${man_pages})
  set(compressed ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/man/${page} > ${compressed}
    DEPENDS ${CMAKE_SOURCE_DIR}/man/${page} VERBATIM)
  list(APPEND compressed_pages ${compressed})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${compressed_pages})
install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES completion/sonavel DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

file(GLOB example_files ${CMAKE_SOURCE_DIR}/examples/*.FZ? ${CMAKE_SOURCE_DIR}/examples/*.txt)
install(FILES ${example_files} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(SONAVEL_PACKAGE_MAINTAINER "Sonavel developers <sonavel@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

# The changelog of this version in Debian's form, which a package must carry; its date is the
# configure time, or SOURCE_DATE_EPOCH when set.
string(TIMESTAMP SONAVEL_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The licence in Debian's machine-readable form, where a package carries it.
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: name and version from the project, the runtime libraries found by
# dpkg-shlibdeps from what the programs link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sonavel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT ${SONAVEL_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and lister for Casio FZ-1/FZ-10M sampler dumps")
set(CPACK_PACKAGE_DESCRIPTION
    "Sonavel is a full-screen text-mode editor and lister for the parameter data
of the Casio FZ-1 and FZ-10M samplers. It loads dump files or downloads them
from the sampler over MIDI, shows banks, areas, voices and effects as paged
screens with windows, menus and the mouse, writes listings, edits the
parameters, saves dumps and uploads them back to the sampler.

It runs in a terminal or, for scripts, in batch mode, and comes with fz-sim,
a simulated sampler for trying the MIDI transfers, and fz-dump-maker.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
