# Linux install: the program folder <prefix>/lib/kelvora holds the programs with the data file and
# the manual beside them (the programs find both in their own folder, and the settings folder is
# named after it: ~/.config/kelvora); <prefix>/bin holds links to the programs. The desktop's menu
# entry, icons, AppStream metainfo and the manual pages go where the desktop and man look.
set(KELVORA_DATA_FILE "${PROJECT_SOURCE_DIR}/build/data/qlKEN_ALL.CSV" CACHE FILEPATH
    "The postal data file installed beside the programs (scripts/setup.sh builds it)")
set(KELVORA_MAINTAINER "Kelvora developers <kelvora@example.org>" CACHE STRING
    "The package maintainer, name and address")

set(program_folder lib/kelvora)
set(programs kelvora-cli)
if(TARGET kelvora)
  list(PREPEND programs kelvora)
endif()
install(TARGETS ${programs} RUNTIME DESTINATION ${program_folder})
# file(INSTALL) keeps the files' modified times: the data file's is the date of its data.
# The data file's address index lies beside it (qlKEN_ALL.index.tsv), when it has one.
string(REGEX REPLACE "\\.[^./]*$" ".index.tsv" KELVORA_INDEX_FILE "${KELVORA_DATA_FILE}")
install(FILES ${KELVORA_DATA_FILE} ${PROJECT_SOURCE_DIR}/data/ravto.htm
        DESTINATION ${program_folder} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${KELVORA_INDEX_FILE} DESTINATION ${program_folder} OPTIONAL
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
foreach(program IN LISTS programs)
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(CREATE_LINK ../${program_folder}/${program} \"\${bin}/${program}\" SYMBOLIC)
    message(STATUS \"Installing link: \${bin}/${program}\")")
endforeach()

set(packaging ${PROJECT_SOURCE_DIR}/packaging/linux)
if(TARGET kelvora)
  install(FILES ${packaging}/kelvora.desktop DESTINATION share/applications)
  install(FILES ${packaging}/kelvora.metainfo.xml DESTINATION share/metainfo)
  foreach(size 16 32 48 256)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/kelvora-${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME kelvora.png)
  endforeach()
endif()

# Manual pages and the changelog, compressed as Debian wants them (gzip -9n: no name, no time).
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
add_custom_target(kelvora_packaging_files ALL DEPENDS ${compressed})
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz ${packaging}/copyright
        DESTINATION share/doc/kelvora)
