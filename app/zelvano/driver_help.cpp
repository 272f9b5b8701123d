/*
 * Builds a throwaway game world with sandbox services, registers the driver's command groups on it
 * and returns the help text the driver assembles from them. No scene is opened and no command is
 * run, so the objects exist merely to satisfy the registration calls. The groups are the same ones
 * run_headless registers; a group added there has to be added here too, or --help will not list
 * it.
 */
#include "app/zelvano/driver_help.h"

#include "app/zelvano/client_commands.h"
#include "app/zelvano/device_commands.h"
#include "app/zelvano/driver.h"
#include "app/zelvano/gift_coupon_commands.h"
#include "app/zelvano/lobby_commands.h"
#include "app/zelvano/popup_commands.h"
#include "app/zelvano/purchase_commands.h"
#include "app/zelvano/push_commands.h"
#include "app/zelvano/slot_commands.h"
#include "app/zelvano/social_commands.h"
#include "app/zelvano/store_commands.h"
#include "app/zelvano/tournament_commands.h"
#include "app/zelvano/wheel_commands.h"
#include "client/server_link.h"
#include "platform/ads/sandbox_ad_service.h"
#include "platform/appstore/sandbox_app_store.h"
#include "platform/push/sandbox_push_service.h"
#include "platform/social/sandbox_social_service.h"
#include "services/sandbox_services.h"
#include "tournament/sandbox_pictures.h"

namespace zel {

std::string driver_help() {
    World world;
    HeadlessPlatform platform(world);
    PrefStore store;
    // The null third argument stands where run_headless passes its screenshot function; nothing
    // here takes a picture.
    Driver driver(platform, store, nullptr);
    add_slot_commands(driver, world, store);
    add_popup_commands(driver, world);
    add_store_commands(driver, world);
    add_gift_coupon_commands(driver, platform);
    add_device_commands(driver, platform);
    ServiceCalls calls;
    SandboxAdService ads(world);
    add_lobby_commands(driver, platform, store, calls, ads);
    SandboxPictures pictures;
    add_tournament_commands(driver, world, pictures);
    add_wheel_commands(driver, world);
    SandboxAppStore app_store;
    add_purchase_commands(driver, world, app_store);
    SandboxPushService push(world, calls);
    add_push_commands(driver, push, store);
    SandboxSocialService social;
    add_social_commands(driver, world, social);
    ServerLink link;
    add_client_commands(driver, platform, link, nullptr, {});
    // The text is returned by value, so it outlives the driver and the services its commands refer
    // to.
    return driver.help();
}

}  // namespace zel
