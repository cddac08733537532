# travo_layer(NAME): the library travo_NAME of the sources in src/NAME
# (every .cc but the tests), linked to the layer below it in
# TRAVO_LAYERS, which lists the layers bottom up.
#
# Headers are included by their folder ("stream/line.h"). Each layer sees
# them through an include root of its own in the build folder, which links
# to its own folder and to the folders of the layers below it and to no
# other: an include from a lower layer of a higher layer's header is not
# found, and the build fails. Every header is also compiled on its own with
# its layer's root, so that a header that no source of its layer includes
# is held to the same rule.
function(travo_layer name)
  list(FIND TRAVO_LAYERS ${name} position)
  if(position LESS 0)
    message(FATAL_ERROR "${name} is not one of the layers: ${TRAVO_LAYERS}")
  endif()
  math(EXPR count "${position} + 1")
  list(SUBLIST TRAVO_LAYERS 0 ${count} visible)
  set(root ${CMAKE_BINARY_DIR}/include_roots/${name})
  file(MAKE_DIRECTORY ${root})
  foreach(layer IN LISTS visible)
    if(NOT EXISTS ${root}/${layer})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${layer} ${root}/${layer} SYMBOLIC)
    endif()
  endforeach()

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cc)
  list(FILTER sources EXCLUDE REGEX "_test\\.cc$")
  list(FILTER sources EXCLUDE REGEX "/main\\.cc$")
  add_library(travo_${name} STATIC ${sources})
  target_include_directories(travo_${name} PUBLIC ${root})
  if(position GREATER 0)
    math(EXPR below "${position} - 1")
    list(GET TRAVO_LAYERS ${below} layer_below)
    target_link_libraries(travo_${name} PUBLIC travo_${layer_below})
  endif()

  # Each header alone, seen through this layer's root only.
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(checks)
  foreach(header IN LISTS headers)
    set(check ${CMAKE_BINARY_DIR}/header_checks/${name}/${header}.cc)
    file(CONFIGURE OUTPUT ${check} CONTENT "#include \"${name}/${header}\"\n")
    list(APPEND checks ${check})
  endforeach()
  if(checks)
    add_library(travo_${name}_headers OBJECT ${checks})
    target_include_directories(travo_${name}_headers PRIVATE ${root})
    add_dependencies(travo_${name} travo_${name}_headers)
  endif()
endfunction()
