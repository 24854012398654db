# Linux install: the program folder <prefix>/lib/kelvora holds the programs with what they read
# beside them: the data file with its address index, and the manual F1 opens (a link to it in the
# documentation folder). The programs find these in their own folder, and the settings folder is
# named after it: ~/.config/kelvora. <prefix>/bin holds links to the programs. The menu entry,
# icons, AppStream metainfo and manual pages go where the desktop and man look, and the
# documentation (manual, the calling programs' protocol with the sample caller's source, licence,
# changelog) to <prefix>/share/doc/kelvora.
# What is installed here is the package kelvora's (cmake/Package.cmake); the Python module is
# installed as the component python.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME kelvora)
set(KELVORA_DATA_FILE "${PROJECT_SOURCE_DIR}/build/data/qlKEN_ALL.CSV" CACHE FILEPATH
    "The postal data file installed beside the programs (scripts/setup.sh builds it)")
set(KELVORA_MAINTAINER "Kelvora developers <kelvora@example.org>" CACHE STRING
    "The package maintainer, name and address")
set(KELVORA_PROJECT_URL "https://kelvora.example.org" CACHE STRING
    "The project's web site: the package's home page; the screenshots lie in its screenshots/")

set(program_folder lib/kelvora)
set(programs kelvora-cli)
if(TARGET kelvora)
  list(PREPEND programs kelvora)
endif()
install(TARGETS ${programs} RUNTIME DESTINATION ${program_folder})
# A stripped install (cpack) also drops the compiler's notes, as Debian's dh_strip does.
foreach(program IN LISTS programs)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${program_folder}/${program}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endforeach()
# file(INSTALL) keeps the files' modified times: the data file's is the date of its data.
cmake_path(REPLACE_EXTENSION KELVORA_DATA_FILE LAST_ONLY .index.tsv OUTPUT_VARIABLE data_index)
install(FILES ${KELVORA_DATA_FILE} DESTINATION ${program_folder}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# The address index, where the data build made one.
install(FILES ${data_index} DESTINATION ${program_folder} OPTIONAL
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# kelvora_install_link(TARGET FOLDER): a relative symbolic link FOLDER/<TARGET's name> to TARGET,
# both paths under the prefix.
function(kelvora_install_link target folder)
  cmake_path(GET target FILENAME name)
  cmake_path(RELATIVE_PATH target BASE_DIRECTORY ${folder} OUTPUT_VARIABLE relative)
  install(CODE "
    set(folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${folder}\")
    file(MAKE_DIRECTORY \"\${folder}\")
    file(CREATE_LINK ${relative} \"\${folder}/${name}\" SYMBOLIC)
    message(STATUS \"Installing link: \${folder}/${name}\")")
endfunction()
foreach(program IN LISTS programs)
  kelvora_install_link(${program_folder}/${program} bin)
endforeach()

set(doc_folder share/doc/kelvora)
install(FILES ${PROJECT_SOURCE_DIR}/data/ravto.htm DESTINATION ${doc_folder})
kelvora_install_link(${doc_folder}/ravto.htm ${program_folder})
install(FILES ${PROJECT_SOURCE_DIR}/examples/x11-caller/caller.cpp
              ${PROJECT_SOURCE_DIR}/examples/x11-caller/CMakeLists.txt
        DESTINATION ${doc_folder}/examples/x11-caller)
install(FILES ${PROJECT_SOURCE_DIR}/examples/customer-sheet/customers.csv
              ${PROJECT_SOURCE_DIR}/examples/customer-sheet/README.txt
        DESTINATION ${doc_folder}/examples/customer-sheet)

set(packaging ${PROJECT_SOURCE_DIR}/packaging/linux)
if(TARGET kelvora)
  configure_file(${packaging}/kelvora.desktop.in packaging/${KELVORA_APP_ID}.desktop @ONLY)
  configure_file(${packaging}/kelvora.metainfo.xml.in packaging/${KELVORA_APP_ID}.metainfo.xml
                 @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${KELVORA_APP_ID}.desktop
          DESTINATION share/applications)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${KELVORA_APP_ID}.metainfo.xml
          DESTINATION share/metainfo)
  foreach(size 16 32 48 256)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/kelvora-${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${KELVORA_APP_ID}.png)
  endforeach()
endif()

# Manual pages, the changelog and the longer documents, compressed as Debian wants them (gzip -9n:
# no name, no time). The manual stays uncompressed: F1 opens it in a browser.
set(compressed)
function(kelvora_compressed source output)
  configure_file(${source} ${CMAKE_CURRENT_BINARY_DIR}/packaging/${output} @ONLY)
  add_custom_command(OUTPUT packaging/${output}.gz
    COMMAND gzip -9nkf packaging/${output}
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/packaging/${output}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set(compressed ${compressed} ${CMAKE_CURRENT_BINARY_DIR}/packaging/${output}.gz PARENT_SCOPE)
endfunction()
foreach(program IN LISTS programs)
  kelvora_compressed(${packaging}/${program}.1 en/${program}.1)
  kelvora_compressed(${packaging}/${program}.ja.1 ja/${program}.1)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/en/${program}.1.gz DESTINATION share/man/man1)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/ja/${program}.1.gz DESTINATION share/man/ja/man1)
endforeach()
kelvora_compressed(${packaging}/changelog.in changelog)
kelvora_compressed(${PROJECT_SOURCE_DIR}/docs/caller-protocol.md caller-protocol.md)
kelvora_compressed(${PROJECT_SOURCE_DIR}/README.md README.md)
kelvora_compressed(${PROJECT_SOURCE_DIR}/docs/address.md address.md)
add_custom_target(kelvora_packaging_files ALL DEPENDS ${compressed})
install(FILES ${packaging}/lintian-overrides DESTINATION share/lintian/overrides RENAME kelvora)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz
              ${PROJECT_BINARY_DIR}/packaging/caller-protocol.md.gz
              ${PROJECT_BINARY_DIR}/packaging/README.md.gz
              ${PROJECT_BINARY_DIR}/packaging/address.md.gz ${packaging}/copyright
        DESTINATION ${doc_folder})
