#pragma once
// Plain value types of the barcode generator: no GUI library involved, the
// drawing layer maps colours and fonts to its own.
#include <array>
#include <cstdint>
#include <string>

enum class TBarcodeType {
    bcCode_2_5_interleaved,
    bcCode_2_5_industrial,
    bcCode_2_5_matrix,
    bcCode39,
    bcCode39Extended,
    bcCode128A,
    bcCode128B,
    bcCode128C,
    bcCode93,
    bcCode93Extended,
    bcCodeMSI,
    bcCodePostNet,
    bcCodeCodabar,
    bcCodeEAN8,
    bcCodeEAN13,
    bcCodeUPC_A,
    bcCodeUPC_E0,
    bcCodeUPC_E1,
    bcCodeUPC_Supp2,
    bcCodeUPC_Supp5,
    bcCodeEAN128A,
    bcCodeEAN128B,
    bcCodeEAN128C,
};
inline constexpr int barcodeTypeCount = 23;

enum class TBarLineType { white, black, black_half };
enum class TBarcodeOption { bcoNone, bcoCode, bcoTyp, bcoBoth };
enum class TShowTextPosition {
    stpTopLeft,
    stpTopRight,
    stpTopCenter,
    stpBottomLeft,
    stpBottomRight,
    stpBottomCenter,
};
enum class TCheckSumMethod { csmNone, csmModulo10 };

// 0xRRGGBB
using BarcodeColor = std::uint32_t;
inline constexpr BarcodeColor barcodeWhite = 0xFFFFFF;
inline constexpr BarcodeColor barcodeBlack = 0x000000;

// A font as the windows describe it. `height` follows the usual convention of
// the label settings: negative = character height in pixels, positive = cell
// height.
struct BarcodeFont {
    std::string family = "Arial";
    int height = -11;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    BarcodeColor color = barcodeBlack;

    bool operator==(const BarcodeFont &) const = default;
};

// Pixel widths of the element kinds narrow, wide, wider and widest.
using ModuleWidths = std::array<int, 4>;

// What one module character of an encoder's result stands for.
struct BarProps {
    int width = 0;
    TBarLineType type = TBarLineType::white;

    bool operator==(const BarProps &) const = default;
};
