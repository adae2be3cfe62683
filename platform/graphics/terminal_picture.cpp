#include "terminal_picture.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "sixel_encoder.h"

namespace {

constexpr double kMonitorAspect = 4.0 / 3.0;  // width over height
constexpr double kUsualCellAspect = 0.5;      // cell width over height, when unknown

int MonitorHeight(int width) {
    return static_cast<int>(std::lround(width / kMonitorAspect));
}

bool SixelFits(int width, int height, const TerminalAbilities& abilities,
               const TerminalGeometry& geometry) {
    if (!abilities.sixel || geometry.pixel_width <= 0 || geometry.pixel_height <= 0) return false;
    if (abilities.sixel_geometry &&
        (width > abilities.sixel_geometry->first || height > abilities.sixel_geometry->second))
        return false;
    // One text row spare below, so that the image never scrolls the screen.
    const int cell_height = geometry.pixel_height / std::max(geometry.rows, 1);
    return width <= geometry.pixel_width && height + cell_height <= geometry.pixel_height;
}

CellArea FitCells(const TerminalGeometry& geometry) {
    const int columns = std::max(geometry.columns, 1);
    const int rows = std::max(geometry.rows, 1);
    double cell_aspect = kUsualCellAspect;
    if (geometry.pixel_width > 0 && geometry.pixel_height > 0)
        cell_aspect = (static_cast<double>(geometry.pixel_width) / columns) /
                      (static_cast<double>(geometry.pixel_height) / rows);
    CellArea area;
    area.rows = rows;
    area.columns = static_cast<int>(std::lround(rows * kMonitorAspect / cell_aspect));
    if (area.columns > columns) {
        area.columns = columns;
        area.rows = std::clamp(
            static_cast<int>(std::lround(columns * cell_aspect / kMonitorAspect)), 1, rows);
    }
    area.columns = std::max(area.columns, 1);
    area.left = (columns - area.columns) / 2;
    area.top = (rows - area.rows) / 2;
    return area;
}

}  // namespace

TerminalGeometry CurrentTerminalGeometry() {
    TerminalGeometry geometry;
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        geometry.columns = size.ws_col;
        geometry.rows = size.ws_row;
        geometry.pixel_width = size.ws_xpixel;
        geometry.pixel_height = size.ws_ypixel;
    }
    return geometry;
}

PicturePlan PlanPicture(int width, int /*height*/, const TerminalAbilities& abilities,
                        const TerminalGeometry& geometry) {
    PicturePlan plan;
    const int shown_height = MonitorHeight(width);
    if (SixelFits(width, shown_height, abilities, geometry)) {
        plan.sixel = true;
        plan.sixel_height = shown_height;
        const int cell_width = geometry.pixel_width / std::max(geometry.columns, 1);
        const int cell_height = geometry.pixel_height / std::max(geometry.rows, 1);
        plan.sixel_column = cell_width > 0 ? (geometry.pixel_width - width) / 2 / cell_width : 0;
        plan.sixel_row =
            cell_height > 0 ? (geometry.pixel_height - cell_height - shown_height) / 2 / cell_height
                            : 0;
        return plan;
    }
    plan.cells = FitCells(geometry);
    return plan;
}

std::string EncodePicture(const Framebuffer& pixels, std::span<const Rgb> colours,
                          const TerminalAbilities& abilities, const TerminalGeometry& geometry,
                          CellColours cell_colours, CellGlyphs glyphs) {
    const PicturePlan plan = PlanPicture(pixels.Width(), pixels.Height(), abilities, geometry);
    std::string out = "\x1b[0m\x1b[H\x1b[2J";
    if (plan.sixel) {
        out += "\x1b[" + std::to_string(plan.sixel_row + 1) + ';' +
               std::to_string(plan.sixel_column + 1) + 'H';
        AppendSixelImage(pixels, colours, plan.sixel_height, out);
    } else {
        AppendQuadrantImage(pixels, colours, plan.cells, cell_colours, out, glyphs);
    }
    return out;
}
