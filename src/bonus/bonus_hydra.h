// Machine 7's hydra bonus (a copy of the controller's first bonus template): the player opens one of
// three chests for 2 to 4 hits, then strikes the hydra's 14 heads; each head shows a multiplier or two
// extra hits. The slot controller reads `cash` while the bonus lives and credits it once it is gone.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "bonus/rules/hydra_rules.h"
#include "engine/component.h"
#include "engine/curve.h"
#include "engine/field_list.h"
#include "engine/render_components.h"

namespace zel {

class SONIDOS;

class BONUS : public ComponentOf<BONUS>, public Inspectable {
public:
    void start() override;
    void update() override;
    void remap(const CloneMap& map) override;
    void inspect(FieldList& out) const override;

    // A touch on the bonus: "BOX1".."BOX3" or "BOXF (1)".."BOXF (14)"; anything else is ignored.
    void click(const std::string& name);

    SONIDOS* SONIDO = nullptr;  // found on "SONIDO"
    SpriteRenderer* FONDONEGRO = nullptr;
    GameObject* bonus_all = nullptr;
    AnimationCurve CurvaTitulo, CurvaNUMERAL, Curvahydra;
    GameObject* FONDO = nullptr;
    std::array<SpriteRenderer*, 3> SR_ARMAS{};
    std::array<TextBox*, 3> TX_ARMAS{};
    TextBox* TX_NUMERAL = nullptr;
    std::array<TextBox*, kHydraHeads> TX_NUM{};
    std::int64_t cash = 0;  // what the bonus pays, in coins; set by the controller before start
    std::int32_t multi = 0;
    std::int64_t cashbase = 0;
    bool BLOCK_HEAD = false;
    GameObject* BOX_PAS1 = nullptr;
    GameObject* ESPADA = nullptr;
    int golpe = 0;  // the sword's strike animation parameter
    GameObject* BOX_PAS2 = nullptr;
    GameObject* NUMERAL = nullptr;
    std::int32_t GOLPES = 0;
    TextBox* TEXTO_CASH = nullptr;
    TextBox* TEXTO_MULTI = nullptr;
    TextBox* TEXTO_GOLPES = nullptr;
    TextBox* TEXTO_TITULO = nullptr;
    GameObject* G_TEXTO_TITULO = nullptr;
    std::array<GameObject*, kHydraChests> BOX{};
    std::array<GameObject*, kHydraHeads> HEADS{};
    std::array<int, kHydraChests> box_orden{};
    std::array<int, kHydraHeads> bonus_premio{};
    bool boxselect = false;
    float chest_scale = 1;  // the chests' full size in this scene's units
    // The flight targets of the value token: the multiplier counter and the hits counter.
    Vec3 multiplier_target{-0.081f, -2.281f, -0.17f};
    Vec3 hits_target{1.981f, -2.219f, -0.17f};

private:
    Sequence INICIO();
    Sequence fade_to_black();
    Sequence fade_back();
    Sequence ANIMAR_CASH(std::int64_t from, std::int64_t to);
    Sequence title(bool grow);
    Sequence CONTINUE(int k);
    Sequence ANIMAR_ARMA(int chest, bool full);
    Sequence count_hits();
    Sequence shrink_step1();
    Sequence ANIMAR_HEAD(int n);
    Sequence FIN();
    void set_overlay(float alpha);
    void show_amount(std::int64_t coins);
    void show_hits(std::int32_t hits);
    void set_bloqueo(bool on);
    void sonar(int n);

    HydraGame game_;
};

// One head's idle animation: bursts of frames back and forth between random pauses.
class HEAD_HYDRA : public ComponentOf<HEAD_HYDRA> {
public:
    void start() override;
    void remap(const CloneMap& map) override;

    SpriteRenderer* head = nullptr;
    std::array<SpriteRef, 11> heads{};
    int fotogramas = 0;
    int frame = 0;
    int valor = 1;
    float lapsus = 0.051f;

private:
    Sequence idle();
    void show();
};

}  // namespace zel
