# Sources of the exercise browser and details pages (part of the UI library).
set(RV_BROWSE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/rvFrmMainBrowse.inc
  ${CMAKE_CURRENT_LIST_DIR}/rvBrowseCommon.h
  ${CMAKE_CURRENT_LIST_DIR}/rvFlowLayout.h
  ${CMAKE_CURRENT_LIST_DIR}/rvFlowLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rvBrowseForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rvExList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rvMsHeader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rvBodyMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rvExDetails.cpp
)
