# kelvora_layer(target root folder): the headers of <root>/<folder> are included as
# "<folder>/Name.h" by the target and by every target that links it, and by no other. Each layer
# gets an include folder of its own in the build tree holding links to just its headers, so a
# lower layer that includes an upper layer's header (or a platform's) fails to build.
function(kelvora_layer target root folder)
  set(staging ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${staging})
  file(MAKE_DIRECTORY ${staging}/${folder})
  file(GLOB headers CONFIGURE_DEPENDS ${root}/${folder}/*.h)
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${staging}/${folder}/${name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${staging})
endfunction()
