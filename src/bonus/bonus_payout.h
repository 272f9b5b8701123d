// What a bonus game needs of whoever pays it out. The slot controller provides it, so the bonus games
// never see the slot machines' behaviours and the two libraries do not lean on each other.
#pragma once

namespace zel {

class BonusPayout {
public:
    virtual ~BonusPayout() = default;

    // While a bonus runs the payer refuses spins and bet changes.
    virtual void set_bonus_running(bool on) = 0;
    virtual bool bonus_running() const = 0;
    // The bonus pays `win2` bet multiples; the payer credits them through its own win transfer.
    virtual void ganas_de_bonus(double win2) = 0;

protected:
    BonusPayout() = default;
    BonusPayout(const BonusPayout&) = default;
    BonusPayout& operator=(const BonusPayout&) = default;
};

}  // namespace zel
