# The layer wall: sonavel_layer_wall(TARGET LAYER [FOLDERS dir...] FILES file...) makes the build of
# TARGET check every include of FILES (cmake/layer_wall_check.cmake) and fail on one that lands
# outside the source folders of LAYER, the layers it links and the FOLDERS given (under src/). The
# check runs again when a file changes. sonavel_layer records each layer's folders and include
# folders for it.
function(sonavel_layer_wall target layer)
  cmake_parse_arguments(WALL "" "" "FOLDERS;FILES" ${ARGN})
  get_property(allowed GLOBAL PROPERTY sonavel_wall_folders_${layer})
  get_property(roots GLOBAL PROPERTY sonavel_wall_roots_${layer})
  foreach(dir ${WALL_FOLDERS})
    list(APPEND allowed ${CMAKE_SOURCE_DIR}/src/${dir})
  endforeach()
  set(check ${CMAKE_SOURCE_DIR}/cmake/layer_wall_check.cmake)
  set(settings ${CMAKE_BINARY_DIR}/layer_wall/${target}.cmake)
  set(stamp ${CMAKE_BINARY_DIR}/layer_wall/${target}.checked)
  file(CONFIGURE OUTPUT ${settings} CONTENT "set(WALL_TARGET [==[${target}]==])
set(WALL_LAYER [==[${layer}]==])
set(WALL_FILES [==[${WALL_FILES}]==])
set(WALL_ALLOWED [==[${allowed}]==])
set(WALL_ROOTS [==[${roots}]==])
set(WALL_SOURCE_DIR [==[${CMAKE_SOURCE_DIR}]==])
set(WALL_STAMP [==[${stamp}]==])
" @ONLY)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DWALL_SETTINGS=${settings} -P ${check}
    DEPENDS ${WALL_FILES} ${settings} ${check}
    COMMENT "Checking that the includes of ${target} stay in the layer ${layer}"
    VERBATIM)
  add_custom_target(${target}-wall DEPENDS ${stamp})
  add_dependencies(${target} ${target}-wall)
endfunction()

# A layer's folders and include folders, its own and those of the layers it links, for the walls
# of the layer and of the targets built on it.
function(sonavel_layer_record name include_root dirs links)
  set(folders)
  foreach(dir ${dirs})
    list(APPEND folders ${CMAKE_SOURCE_DIR}/src/${dir})
  endforeach()
  set(roots ${include_root})
  foreach(link ${links})
    get_property(link_folders GLOBAL PROPERTY sonavel_wall_folders_${link})
    get_property(link_roots GLOBAL PROPERTY sonavel_wall_roots_${link})
    list(APPEND folders ${link_folders})
    list(APPEND roots ${link_roots})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  list(REMOVE_DUPLICATES roots)
  set_property(GLOBAL PROPERTY sonavel_wall_folders_${name} ${folders})
  set_property(GLOBAL PROPERTY sonavel_wall_roots_${name} ${roots})
endfunction()
