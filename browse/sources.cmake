# Sources of the exercise browser and details pages (part of the UI library).
set(RV_BROWSE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/rvFrmMainBrowse.inc
  ${CMAKE_CURRENT_LIST_DIR}/rvBrowseForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rvBrowse.cpp
)
