// What the store and the share reach the wheel through. A bought spin or the share reward may be
// confirmed at any moment: with the wheel on screen it goes to the wheel; without it, the spin is kept
// owed in the profile and the wheel plays it on the next visit. The coins of the share reward are
// credited at once either way.
#pragma once

#include <vector>

namespace zel {

class PrefStore;
class RULETA;
class World;

// The wheel controller of the scene on screen, or nullptr when the wheel is not there.
RULETA* find_wheel(const World& world);

// The store confirmed a spin at `multiplier`.
void grant_bought_spin(World& world, int multiplier);
// The share of the wheel succeeded.
void grant_share_reward(World& world);

// The spins owed, oldest first; a broken stored text gives what can be read of it, with a diagnostic.
std::vector<int> owed_spins(const PrefStore& store);
void owe_spin(PrefStore& store, int multiplier);
// Takes the oldest owed spin off the list; 0 when none is owed.
int take_owed_spin(PrefStore& store);

// The coins and the offer dates of the share reward, when it is not taken yet; false (and nothing
// changes) while it is. The spin it comes with is the caller's.
bool take_share_reward(World& world);

}  // namespace zel
