# `cmake --install`: the game, its data files, a desktop entry and an icon
# under the prefix. The installed game finds its data beside its executable,
# in <prefix>/share/vantrel/data, with no source tree present.
include(GNUInstallDirs)
install(TARGETS vantrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
file(GLOB VANTREL_DATA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/content/data/*.json)
install(FILES ${VANTREL_DATA_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/vantrel/data)
install(FILES ${CMAKE_SOURCE_DIR}/dist/vantrel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/vantrel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
