# What `cmake --install` puts in place: both programs, the exporter's manual
# page, and (from src/shell) the viewer's desktop entry and icon.
include(GNUInstallDirs)
install(TARGETS vexil-export RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/cli/vexil-export.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
