# Sources of the HTML view, the glossary and the About window (part of the UI library).
set(RV_HELP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/rvFrmMainHelp.inc
  ${CMAKE_CURRENT_LIST_DIR}/rvHelp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rvHtmlView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RvFrmAbout.h
  ${CMAKE_CURRENT_LIST_DIR}/RvFrmAbout.cpp
)
