// The paylines on screen (on the object "TRAZOS"): the tour of all lines when a machine opens, the
// cycling highlight of the winning lines, and the glow of held or bonus symbols.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/field_list.h"
#include "engine/math.h"

namespace zel {

class SLOT_LINE;

class TRAZOS : public ComponentOf<TRAZOS>, public Inspectable {
public:
    void inspect(FieldList& out) const override;
    // At opening: one line shows nothing, machine 8 arranges its four-reel layout, others tour their lines.
    void mostrarlines(int max, int idslot);
    // Highlights the winning lines ("0:2") of a three-reel machine until the next spin sets `salir`.
    Sequence mostrar_lines(std::string misganadas);
    // The same for machine 8, with each line's symbol count ("3" or "4").
    Sequence mostrar_maq8(std::string misganadas, std::string miscomb);
    // Glows the symbols that stay while reel `valor` respins (3 = reels 0 and 2).
    Sequence cambiarcolor2(int valor);
    // Glows machine 9's banknote-bonus symbol.
    Sequence cambiarcolor4();

    // Shows or hides one three-reel line by its code "b1:c1:b2:c2:b3".
    void mostrarline(std::string_view code, Color color, bool boo);
    // Shows or hides one machine-8 line by its cells "x0:x1:x2:x3"; `num` "4" draws the fourth reel fully.
    void mostrarline_maq8(std::string_view code, std::string_view num, bool boo);
    // Machine 8's box and connector layout.
    void ORDENARTRAZOS();

    std::vector<GameObject*> ALL_BOX;
    std::array<GameObject*, 3> ALL_COL{};
    std::array<std::array<GameObject*, 9>, 3> Column{};  // Column1, Column2, Column3
    std::array<std::array<GameObject*, 3>, 4> BOX{};     // BOX0..BOX3
    std::array<Color, 9> COLORES{};
    Color line_color{};  // the line material's colour
    std::string LUZMATERIAL = "glow";
    std::string NORMALMATERIAL;
    std::vector<std::string> splitganadas;
    std::vector<std::string> splitcomb;
    int mylineasreal = 1;
    bool salir = false;
    // SYMBOL_0..SYMBOL_3: each reel's row sensors by box number (box k covers row 2 - k).
    std::array<std::array<SLOT_LINE*, 3>, 4> SYMBOL{};

private:
    Sequence test_lines(int max);
    Sequence cambiarcolor(std::string code);
    Sequence cambiarcolormaq8(std::string code, std::string num);
    Sequence glow(std::vector<std::pair<int, int>> reel_box, double seconds);
    void show(GameObject* o, bool boo, float alpha = 1);
};

std::vector<std::string> split_colon(std::string_view text);

}  // namespace zel
