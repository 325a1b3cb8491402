#ifndef TESSALINE_DRAWING_COLOURS_H
#define TESSALINE_DRAWING_COLOURS_H

// The colours of what draw shows, shared by every kind; whoever reads a picture or a record
// of the calls back can tell the elements apart by them.
namespace drawing {

struct TColour {
    float r;
    float g;
    float b;
};

namespace colours {
constexpr TColour mesh{0.5f, 0.5f, 0.5f};
constexpr TColour controlNet{0.3f, 0.3f, 0.3f};
constexpr TColour controlPoint{0.5f, 0.5f, 0.5f};
constexpr TColour selectedPoint{0.7f, 0.7f, 0.7f};
constexpr TColour white{1.0f, 1.0f, 1.0f};
constexpr TColour red{1.0f, 0.0f, 0.0f};
constexpr TColour green{0.0f, 1.0f, 0.0f};
constexpr TColour blue{0.0f, 0.0f, 1.0f};
constexpr TColour yellow{1.0f, 1.0f, 0.0f};
constexpr TColour magenta{1.0f, 0.0f, 1.0f};
constexpr TColour cyan{0.0f, 1.0f, 1.0f};
} // namespace colours

} // namespace drawing

#endif
