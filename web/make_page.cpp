// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Lays the window out as HTML for the page, from the same rows the desktop
// window is built from (window/layout.def, assets/pictures.def): every
// label, button, shape and picture at its place, in its face and colour,
// stacked in the order the window paints them, and the page's elements for
// a screen reader in the order the desktop window gives them.
//
//   kramelit-make-page TEMPLATE ASSETS_DIR HOMEPAGE > index.html
//   kramelit-make-page --characters > characters.txt
//
// The template's line "<!-- layout -->" becomes the elements, its line
// "/* layout */" their style; "@HOMEPAGE@" becomes the web key's address.

#include "assets/picture_table.h"
#include "components/ColourValues.h"
#include "window/Layout.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

struct Rgb {
  int r, g, b;
};
#define KRAMELIT_RGB(name, red, green, blue) constexpr Rgb name{red, green, blue};
KRAMELIT_NAMED_COLOURS(KRAMELIT_RGB)
#undef KRAMELIT_RGB

std::string Css(Rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

// The Windows faces the layout names, as the page's web fonts: Liberation
// Sans and Serif keep the advance widths of Arial and Times New Roman.
std::string Family(std::string_view face) {
  return face == "Times New Roman" ? "kramelit-serif,\"Liberation Serif\",serif"
                                   : "kramelit-sans,\"Liberation Sans\",sans-serif";
}

std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

struct Box {
  int left = 0, top = 0, width = 0, height = 0;
};

enum class Kind { kLabel, kButton, kShape, kPicture, kKey };

struct Item {
  Kind kind;
  std::string component;
  Box box;
  int z = 0;  // the paint order
  // labels
  std::string caption, face;
  int charHeight = 0;
  Rgb colour{};
  bool bold = false, autoSize = true;
  std::string alignment;
  // buttons
  std::string description;
  int row = 0;  // its row among the faces' pictures (web/button_faces.cpp)
  // shapes
  std::string shape;
  Rgb brush{}, pen{};
  bool solid = true;
  // pictures and keys
  const kramelit::Picture* picture = nullptr;
};

std::vector<Item> Items() {
  std::vector<Item> items;
  const std::string FormFont(kramelit::layout::kForm.face);
  const auto add = [&](Item item) {
    item.z = int(items.size()) + 1;
    items.push_back(std::move(item));
  };
  const auto picture = [&](std::string_view component, Kind kind) {
    for (const kramelit::Picture& p : kramelit::kPictures)
      if (p.component == component) {
        Item item{.kind = kind, .component = std::string(component)};
        item.box = {p.left, p.top, 0, 0};
        item.picture = &p;
        add(std::move(item));
      }
  };
#define KRAMELIT_FORM(...)
#define KRAMELIT_PICTURE(component) picture(#component, Kind::kPicture);
  const auto label = [&](const char* component, Box box, const char* caption, const char* face,
                         int charHeight, Rgb colour, bool bold, const char* alignment,
                         bool autoSize) {
    Item item{.kind = Kind::kLabel, .component = component, .box = box};
    item.caption = caption;
    item.face = face ? face : FormFont;
    item.charHeight = charHeight ? charHeight : kramelit::layout::kForm.charHeight;
    item.colour = colour;
    item.bold = bold;
    item.autoSize = autoSize;
    item.alignment = alignment;
    add(std::move(item));
  };
  int buttons = 0;
  const auto button = [&](const char* component, int left, int top, const char* caption,
                          const char* description) {
    Item item{.kind = Kind::kButton,
              .component = component,
              .box = {left, top, kramelit::layout::kButtonWidth, kramelit::layout::kButtonHeight}};
    item.caption = caption;
    item.face = std::string(kramelit::layout::kButtonFace);
    item.charHeight = kramelit::layout::kButtonCharHeight;
    item.colour = clWindowText;
    item.description = description;
    item.row = buttons++;
    add(std::move(item));
  };
  const auto shape = [&](const char* component, Box box, const char* kind, Rgb brush, bool solid,
                         Rgb pen) {
    Item item{.kind = Kind::kShape, .component = component, .box = box};
    item.shape = kind;
    item.brush = brush;
    item.solid = solid;
    item.pen = pen;
    add(std::move(item));
  };
#define KRAMELIT_LABEL(component, left, top, width, height, caption, face, charHeight, colour, \
                       weight, alignment, sizing)                                              \
  label(#component, {left, top, width, height}, caption, face, charHeight, colour,             \
        std::string_view(#weight) == "Bold", #alignment, std::string_view(#sizing) == "AutoSize");
#define KRAMELIT_BUTTON(component, left, top, caption, description) \
  button(#component, left, top, caption, description);
#define KRAMELIT_SHAPE(component, left, top, width, height, kind, brush, style, pen)               \
  shape(#component, {left, top, width, height}, #kind, brush, std::string_view(#style) == "Solid", \
        pen);
#define KRAMELIT_KEYS()                                  \
  for (const kramelit::Picture& p : kramelit::kPictures) \
    if (p.action.kind != kramelit::KeyAction::kNothing) picture(p.component, Kind::kKey);
  {
    const char* const FormFont = nullptr;
#include "window/layout.def"
  }
#undef KRAMELIT_KEYS
#undef KRAMELIT_SHAPE
#undef KRAMELIT_BUTTON
#undef KRAMELIT_LABEL
#undef KRAMELIT_PICTURE
#undef KRAMELIT_FORM
  return items;
}

// The size of a GIF, from its header.
Box GifSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[10] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) {
    std::cerr << "kramelit-make-page: cannot read " << path << "\n";
    std::exit(1);
  }
  return {0, 0, header[6] | header[7] << 8, header[8] | header[9] << 8};
}

// Whether what shows through under a label is a picture: the top one of
// the pictures and solid shapes beneath it at its box's centre.
bool OnPicture(const std::vector<Item>& items, const Item& label, const std::string& assets) {
  const Item* under = nullptr;
  for (const Item& item : items) {
    if (item.z >= label.z || !(item.kind == Kind::kPicture || (item.kind == Kind::kShape && item.solid)))
      continue;
    Box b = item.box;
    if (item.picture) {
      const Box size = GifSize(assets + "/" + std::string(item.picture->file) + ".gif");
      b.width = size.width;
      b.height = size.height;
    }
    const int x = label.box.left + label.box.width / 2, y = label.box.top + label.box.height / 2;
    if (b.left <= x && x < b.left + b.width && b.top <= y && y < b.top + b.height &&
        (!under || item.z > under->z))
      under = &item;
  }
  return under && under->kind == Kind::kPicture;
}

const Item& Find(const std::vector<Item>& items, std::string_view component) {
  for (const Item& item : items)
    if (item.component == component) return item;
  std::cerr << "kramelit-make-page: no " << component << " in the layout\n";
  std::exit(1);
}

std::string Place(const Box& b, int z) {
  std::ostringstream out;
  out << "left:" << b.left << "px;top:" << b.top << "px;";
  if (b.width) out << "width:" << b.width << "px;height:" << b.height << "px;";
  out << "z-index:" << z;
  return out.str();
}

// A caption on a picture is painted as its own shadow, the glyphs in the
// caption's colour where the text is clear: a browser's automatic dark mode
// turns dark text light but leaves pictures, and shadows, as they are, and
// "секундомер" would go white on the white board. The same pixels in
// normal colours; forced colours drop the shadow and paint the text itself
// in the system's colours.
std::string LabelStyle(const Item& l, bool onPicture) {
  std::ostringstream out;
  out << "#" << l.component << "{" << Place(l.box, l.z) << ";font-family:" << Family(l.face)
      << ";font-size:" << l.charHeight << "px;";
  if (onPicture)
    out << "color:transparent;text-shadow:0 0 " << Css(l.colour);
  else
    out << "color:" << Css(l.colour);
  out << (l.bold ? ";font-weight:700" : "") << "}\n";
  return out.str();
}

// What a key does, for the page's script: "digit 6", "comma", ...
std::string Action(const kramelit::KeyAction& action) {
  switch (action.kind) {
    case kramelit::KeyAction::kDigit: return "digit " + std::to_string(action.digit);
    case kramelit::KeyAction::kComma: return "comma";
    case kramelit::KeyAction::kDelete: return "delete";
    case kramelit::KeyAction::kCheck: return "check";
    case kramelit::KeyAction::kStopwatch: return "stopwatch";
    case kramelit::KeyAction::kInternet: return "internet";
    case kramelit::KeyAction::kNothing: break;
  }
  return "";
}

// One object of the reading order, as the desktop window's screen reader
// layout makes it: a control read as itself, or labels read as one.
struct Object {
  std::vector<std::string> parts;
  std::string id;  // the element a screen reader reads
  Box corner;
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Item> items = Items();
  if (argc == 2 && std::string_view(argv[1]) == "--characters") {
    for (const Item& item : items) std::cout << item.caption << item.description;
    for (const kramelit::Picture& p : kramelit::kPictures)
      std::cout << p.accessibleName << p.accessibleDescription;
    std::cout << kramelit::layout::kForm.caption << "\n";
    return 0;
  }
  if (argc != 4) {
    std::cerr << "usage: kramelit-make-page TEMPLATE ASSETS_DIR HOMEPAGE | --characters\n";
    return 2;
  }
  const std::string assets = argv[2];
  std::ostringstream style, drawn, readable;
  const kramelit::layout::Form& form = kramelit::layout::kForm;
  // The buttons' faces are the desktop window's own, drawn by its style
  // with their captions: a row per button, a column per state (as it
  // stands, under the mouse, held down), one picture that each face shows
  // its part of. A picture, not a background: forced colours (a high
  // contrast theme) drop backgrounds and keep pictures. The caption stays
  // in the page as text for a screen reader.
  std::string faces;
  {
    namespace layout = kramelit::layout;
    const int rows = int(std::count_if(items.begin(), items.end(),
                                       [](const Item& i) { return i.kind == Kind::kButton; }));
    faces = "<img src=\"pictures/buttons.png\" srcset=\"pictures/buttons@2x.png 2x\" width=\"" +
            std::to_string(3 * layout::kButtonWidth) + "\" height=\"" +
            std::to_string(rows * layout::kButtonHeight) + "\" alt=\"\" draggable=\"false\">";
    style << ".face>img{object-position:calc(var(--state,0) * -" << layout::kButtonWidth
          << "px) calc(var(--row) * -" << layout::kButtonHeight << "px)}\n";
  }
  style << "#form{width:" << form.width << "px;height:" << form.height
        << "px;background:" << Css({form.green[0], form.green[1], form.green[2]}) << "}\n";

  // What is drawn, in paint order; what a screen reader reads comes after.
  const auto pictureTag = [&](const Item& item, bool decorative) {
    const kramelit::Picture& p = *item.picture;
    const Box size = GifSize(assets + "/" + std::string(p.file) + ".gif");
    std::ostringstream out;
    out << "<img src=\"pictures/" << p.file << ".gif\" srcset=\"pictures/" << p.file
        << "@2x.gif 2x\" width=\"" << size.width << "\" height=\"" << size.height << "\" alt=\"\""
        << (decorative ? " aria-hidden=\"true\"" : "") << " draggable=\"false\"";
    return std::make_pair(out.str(), size);
  };
  std::vector<Object> objects = {
      {{"L_tema"}, "L_tema"},
      {{"L_pr1", "L_znak", "L_pr2", "L_ravno"}, "example"},
      {{"L_otv"}, "answer"},
      {{"L_ver"}, "L_ver"},
      {{"Ldm", "Lm", "Label2", "Lds", "Ls"}, "stopwatch"},
      {{"Lbl_zad", "Label1"}, "tasks"},
      {{"Lbl_osh", "Label6"}, "errors"},
  };
  for (const Item& item : items) {
    switch (item.kind) {
      case Kind::kPicture: {
        auto [tag, size] = pictureTag(item, true);
        drawn << tag << " id=\"" << item.component << "\" class=\"pic\" style=\""
              << Place(item.box, item.z) << "\">\n";
        break;
      }
      case Kind::kLabel: {
        style << LabelStyle(item, OnPicture(items, item, assets));
        const bool own = item.component == "L_tema" || item.component == "L_ver";
        drawn << "<div id=\"" << item.component << "\" class=\"label"
              << (item.autoSize ? "" : " box") << "\" data-align=\"" << item.alignment << "\""
              << (own ? "" : " aria-hidden=\"true\"") << ">" << Escape(item.caption) << "</div>\n";
        break;
      }
      case Kind::kShape: {
        // The corner's ellipse spans a quarter of the shorter side.
        const int corner = std::min(item.box.width, item.box.height) / 4;
        style << "#" << item.component << "{" << Place(item.box, item.z) << ";--r:" << corner / 2.0
              << "px;border-color:" << Css(item.pen)
              << ";background:" << (item.solid ? Css(item.brush) : "transparent") << "}\n";
        drawn << "<div id=\"" << item.component << "\" class=\"shape " << item.shape
              << "\" aria-hidden=\"true\"></div>\n";
        break;
      }
      case Kind::kButton:
      case Kind::kKey: objects.push_back({{item.component}, item.component}); break;
    }
  }
  // The labels that are read as one with others, or not at all, are drawn
  // only; the two labels that are read as themselves move to their place
  // in the reading order below.
  for (Object& object : objects) {
    Box all{1 << 20, 1 << 20, 0, 0};
    int right = 0, bottom = 0;
    for (const std::string& part : object.parts) {
      const Item& item = Find(items, part);
      Box b = item.box;
      if (item.picture)
        b = {b.left, b.top, GifSize(assets + "/" + std::string(item.picture->file) + ".gif").width,
             GifSize(assets + "/" + std::string(item.picture->file) + ".gif").height};
      all.left = std::min(all.left, b.left);
      all.top = std::min(all.top, b.top);
      right = std::max(right, b.left + b.width);
      bottom = std::max(bottom, b.top + b.height);
    }
    all.width = right - all.left;
    all.height = bottom - all.top;
    object.corner = all;
  }
  // As a sighted pupil reads: the device first, then the column on its
  // right; each top to bottom, and a row from left to right.
  const Item& board = Find(items, "Image1");
  const int rightColumn =
      board.box.left + GifSize(assets + "/" + std::string(board.picture->file) + ".gif").width - 1;
  std::stable_sort(objects.begin(), objects.end(), [rightColumn](const Object& a, const Object& b) {
    return std::tuple(a.corner.left > rightColumn, a.corner.top, a.corner.left) <
           std::tuple(b.corner.left > rightColumn, b.corner.top, b.corner.left);
  });

  // The keys that type and check the answer are the device's keypad, a
  // toolbar: a screen reader goes into its focus mode there, where the
  // focus starts and comes back after each new example, so that the
  // digits type rather than move its reading, and the device around it
  // keeps it there.
  const auto onKeypad = [](const Item* item) {
    if (!item || item->kind != Kind::kKey) return false;
    const kramelit::KeyAction::Kind kind = item->picture->action.kind;
    return kind == kramelit::KeyAction::kDigit || kind == kramelit::KeyAction::kComma ||
           kind == kramelit::KeyAction::kDelete || kind == kramelit::KeyAction::kCheck;
  };
  bool inModes = false, inKeypad = false;
  for (const Object& object : objects) {
    const Item* item = object.id == object.parts[0] ? &Find(items, object.id) : nullptr;
    const bool mode = item && (item->component == "SB1" || item->component == "SB2");
    const bool keypad = onKeypad(item);
    if (!keypad && inKeypad) readable << "</div>\n";
    if (keypad && !inKeypad) readable << "<div role=\"toolbar\" aria-label=\"клавиатура\">\n";
    inKeypad = keypad;
    if (mode && !inModes) readable << "<div role=\"radiogroup\" aria-label=\"действие\">\n";
    if (!mode && inModes) readable << "</div>\n";
    inModes = mode;
    if (item && item->kind == Kind::kButton) {
      style << "#" << item->component << "{" << Place(item->box, item->z) << ";--row:" << item->row
            << "}\n";
      readable << "<button type=\"button\" id=\"" << item->component << "\" class=\"button\""
               << (mode ? " role=\"radio\" aria-checked=\"false\"" : "") << " aria-describedby=\""
               << item->component << "-d\"><span class=\"face\">" << faces << "<span>" << Escape(item->caption)
               << "</span></span></button><span hidden id=\"" << item->component << "-d\">"
               << Escape(item->description) << "</span>\n";
    } else if (item && item->kind == Kind::kKey) {
      auto [tag, size] = pictureTag(*item, false);
      const kramelit::Picture& p = *item->picture;
      readable << "<button type=\"button\" id=\"" << item->component
               << "\" class=\"key\" data-action=\"" << Action(p.action) << "\" style=\""
               << Place(item->box, item->z) << "\" aria-label=\"" << Escape(p.accessibleName)
               << "\" aria-describedby=\"" << item->component << "-d\">" << tag
               << "></button><span hidden id=\"" << item->component << "-d\">"
               << Escape(p.accessibleDescription) << "</span>\n";
    } else if (item) {
      // A label read as itself: it was drawn above.
    } else {
      style << "#" << object.id << "{" << Place(object.corner, 0) << "}\n";
      readable << "<div id=\"" << object.id << "\" class=\"reader\"></div>\n";
    }
  }
  if (inModes || inKeypad) readable << "</div>\n";

  // The two labels read as themselves stand in the reading order's place.
  std::string drawnText = drawn.str();
  std::string readableText = readable.str();
  for (const char* own : {"L_tema", "L_ver"}) {
    const std::string start = std::string("<div id=\"") + own + "\"";
    const std::size_t at = drawnText.find(start);
    const std::size_t end = drawnText.find('\n', at) + 1;
    const std::string element = drawnText.substr(at, end - at);
    drawnText.erase(at, end - at);
    std::size_t place = 0;
    for (const Object& object : objects) {
      if (object.id == own) break;
      const std::size_t next = readableText.find("id=\"" + object.id + "\"", place);
      if (next != std::string::npos) place = readableText.find('\n', next) + 1;
    }
    readableText.insert(place, element);
  }

  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "kramelit-make-page: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line == "<!-- layout -->") {
      std::cout << drawnText << readableText;
      continue;
    }
    if (line == "/* layout */") {
      std::cout << style.str();
      continue;
    }
    for (std::size_t at; (at = line.find("@HOMEPAGE@")) != std::string::npos;)
      line.replace(at, 10, Escape(argv[3]));
    std::cout << line << "\n";
  }
  return 0;
}
