# `cmake --install <build> --prefix <prefix>` lays the program out as:
#   <prefix>/lib/tessivar/bin/tessivar    the program
#   <prefix>/lib/tessivar/Resources/      its editor images and cursors
#   <prefix>/bin/tessivar                 a symbolic link to the program, for the PATH
#   <prefix>/share/applications/tessivar.desktop
#   <prefix>/share/icons/hicolor/64x64/apps/tessivar.png   the icon the desktop entry names
# The program looks for Resources/ beside its own folder; on Linux it resolves the link to its real
# location first, so starting it through <prefix>/bin finds them.
install(TARGETS tessivar RUNTIME DESTINATION lib/tessivar/bin)
install(DIRECTORY ${TESSIVAR_RESOURCES_DIR}/ DESTINATION lib/tessivar/Resources PATTERN Icons EXCLUDE)
install(FILES ${TESSIVAR_RESOURCES_DIR}/Icons/tessivar.png DESTINATION share/icons/hicolor/64x64/apps)

install(CODE "set(tessivar_desktop_source \"${CMAKE_SOURCE_DIR}/files/tessivar.desktop\")")
install(CODE [[
set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${prefix}/bin")
message(STATUS "Installing: ${prefix}/bin/tessivar -> ../lib/tessivar/bin/tessivar")
file(REMOVE "${prefix}/bin/tessivar")
file(CREATE_LINK "../lib/tessivar/bin/tessivar" "${prefix}/bin/tessivar" SYMBOLIC)

# The desktop entry names the installed program by its full path, so it starts also when
# <prefix>/bin is not on the PATH; quoted and escaped as desktop entries require.
set(program "${CMAKE_INSTALL_PREFIX}/bin/tessivar")
string(REPLACE "\\" "\\\\\\\\" program "${program}")
foreach(reserved "\"" "`" "$")
    string(REPLACE "${reserved}" "\\\\${reserved}" program "${program}")
endforeach()
string(REPLACE "%" "%%" program "${program}")
file(READ "${tessivar_desktop_source}" entry)
string(REPLACE "\nExec=tessivar " "\nExec=\"${program}\" " entry "${entry}")
message(STATUS "Installing: ${prefix}/share/applications/tessivar.desktop")
file(WRITE "${prefix}/share/applications/tessivar.desktop" "${entry}")
]])
