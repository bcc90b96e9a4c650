# Sources of the workout and favourites pages (part of the UI library).
set(RV_WORKOUTS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/rvFrmMainWorkouts.inc
  ${CMAKE_CURRENT_LIST_DIR}/rvWorkoutsForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rvWorkouts.cpp
)
