#pragma once
// Image recipes. Positions are fractions of the image (x of its width, y of its height, y down);
// widths and radii marked "px" are pixels. Operations, drawn in order:
//   fill C                                  whole image
//   vgrad C1 C2 [y0 y1]                     vertical gradient between two rows
//   rect x0 y0 x1 y1 C [r=px] [line=px]     rounded rectangle (line: outline only)
//   oval cx cy rx ry C [line=px]            ellipse; rx of the width, ry of the height
//   line x0 y0 x1 y1 px C                   round-capped stroke
//   poly x,y x,y x,y ... C                  filled polygon
//   star cx cy r C [points=5] [inner=0.45] [rot=deg]   r of the shorter side
//   emoji HEX x0 y0 x1 y1 [rot=deg] [flip=x|y|xy] [tint=C] [hue=deg] [sat=k] [bright=k]
//         [alpha=a] [keep=l,t,r,b] [cut=n] [gap=f] [stretch=1]
//       a Noto Color Emoji glyph fitted into the box (aspect kept unless stretch=1), turned
//       clockwise by rot; tint recolours by brightness, hue turns the colour wheel; keep draws only
//       that part of the glyph (fractions of the glyph); cut=n slices it into n pieces spread by
//       gap (of the box width): a vegetable cut n-1 times
//       from the SVG emoji set when it is installed (drawn at its exact size), else the font
//   svg NAME x0 y0 x1 y1 [placement options as emoji] [part=ID] [view=x0,y0,x1,y1]
//       [PARAM=#rrggbb ...]
//       our drawing assets/art/NAME.svg fitted into the box; part draws one element of it (in
//       its place); view fits that window of the drawing (its own units) instead of its view
//       box; each PARAM the drawing declares takes the recipe's colour (see vector_art.h)
//   text "STRING" cx cy h C [outline=px] [ocolor=C] [maxw=f]   h of the height, fitted to maxw
//   bunting y C1 C2 ... [size=px]           a garland of pennants across the image
//   confetti n seed C1 C2 ... [y0=f] [y1=f] [size=px]  scattered party confetti

#include <string>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/glyphs.h"

namespace assetgen {

// Paints `recipe` onto `canvas`. A 0 x 0 canvas checks the recipe without drawing. Returns false
// with `error` naming the operation on a bad recipe or a missing glyph.
bool paintImage(const std::string& recipe, Glyphs& glyphs, Canvas& canvas, std::string& error);

}  // namespace assetgen
