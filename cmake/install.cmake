# What `cmake --install` puts in place: both programs, the exporter's manual
# page, and (from src/shell) the viewer's desktop entry and icon.
include(GNUInstallDirs)
install(TARGETS vexil-export RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/cli/vexil-export.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The desktop's file types and thumbnails, which need no viewer.
install(TARGETS vexil-thumbnail RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/thumbnailer/vexil-thumbnail.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/resources/vexil.thumbnailer
  DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
install(FILES ${PROJECT_SOURCE_DIR}/resources/vexil-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME vexil.xml)

# The viewer for software centres, named by its component id.
if(VEXIL_BUILD_SHELL)
  configure_file(${PROJECT_SOURCE_DIR}/resources/vexil.metainfo.xml.in
    ${PROJECT_BINARY_DIR}/org.example.vexil.metainfo.xml @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/org.example.vexil.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
