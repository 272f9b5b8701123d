// The sandbox's rewarded video as the player sees it: a full-screen spot over everything, its seconds
// left, a SKIP button, and a "TEST AD" mark while the service runs in test mode.
#pragma once

namespace zel {

class GameObject;
class World;

// The root of the screen (under the main camera, so it covers the view wherever the camera is); its
// children "AD_SKIP" (the button) and "AD_TIME" (the seconds) are what the sandbox drives.
GameObject* build_ad_video_screen(World& w, bool test_mode);

}  // namespace zel
