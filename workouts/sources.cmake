# Sources of the workout and favourites pages (part of the UI library).
set(RV_WORKOUTS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/rvFrmMainWorkouts.inc
  ${CMAKE_CURRENT_LIST_DIR}/rvWkCommon.h
  ${CMAKE_CURRENT_LIST_DIR}/rvWkHints.h
  ${CMAKE_CURRENT_LIST_DIR}/rvWorkoutsForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rvWkBrowser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rvWkDays.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rvExFavs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rvWkFavs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rvFavKeys.cpp
)
