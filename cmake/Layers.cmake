# kelvora_layer(target root folder): the headers of <root>/<folder> are included as
# "<folder>/Name.h" by the target and by every target that links it, and by no other. Each layer
# gets an include folder of its own in the build tree holding links to just its headers, so a
# lower layer that includes an upper layer's header (or a platform's) fails to build. A header
# template (Name.h.in) is configured into the same folder.
function(kelvora_layer target root folder)
  set(staging ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${staging})
  file(MAKE_DIRECTORY ${staging}/${folder})
  file(GLOB headers CONFIGURE_DEPENDS ${root}/${folder}/*.h)
  file(GLOB templates CONFIGURE_DEPENDS ${root}/${folder}/*.h.in)
  foreach(template IN LISTS templates)
    get_filename_component(name ${template} NAME_WLE)
    configure_file(${template} ${staging}/${folder}/${name} @ONLY)
  endforeach()
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${staging}/${folder}/${name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${staging})
endfunction()

# kelvora_platform_header(target header): the platform library's header is also included as
# "desktop/<name>", so that a front-end names this platform's services without asking which it is.
function(kelvora_platform_header target header)
  get_filename_component(name ${header} NAME)
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header}
       ${CMAKE_BINARY_DIR}/layers/${target}/desktop/${name} SYMBOLIC)
endfunction()
