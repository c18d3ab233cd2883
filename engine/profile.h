// The display profile, fixed when the program is built (ORVANTE_PROFILE in CMake).
#pragma once

#if defined(ORVANTE_PROFILE_FS640X480)
inline constexpr int kProfileFullScreen = 1;
inline constexpr int screenWidth = 640;
inline constexpr int screenHeight = 480;
#elif defined(ORVANTE_PROFILE_WIN360X600)
inline constexpr int kProfileFullScreen = 0;
inline constexpr int screenWidth = 360;
inline constexpr int screenHeight = 600;
#elif defined(ORVANTE_PROFILE_WIN360X480)
inline constexpr int kProfileFullScreen = 0;
inline constexpr int screenWidth = 360;
inline constexpr int screenHeight = 480;
#else  // fs800x600, the default
inline constexpr int kProfileFullScreen = 1;
inline constexpr int screenWidth = 800;
inline constexpr int screenHeight = 600;
#endif

inline constexpr int fieldWidth = 360;
inline constexpr int fieldLeft = (screenWidth - fieldWidth) / 2;
// Window options: 1 not topmost, 2 keep running while inactive, 4 start hidden.
inline constexpr int kProfileOptionFlags = kProfileFullScreen ? 0 : 3;

#if defined(ORVANTE_OLDER_BUILD)
inline constexpr bool kOlderBuild = true;
#else
inline constexpr bool kOlderBuild = false;
#endif
