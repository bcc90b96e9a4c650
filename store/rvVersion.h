#pragma once
// Program version, shown in the About text, and the user data format.
constexpr int AppVersionMajor = 1;
constexpr int AppVersionMinor = 0;
constexpr int AppVersionRelease = 1;
constexpr int UserDataVersion = 1;
