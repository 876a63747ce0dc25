#pragma once
// What drives a play, as a print-ready SVG picture: for each play its title
// and a key, then one panel per commodity: its unconditional figures, its
// variance in four parts as one stacked bar, and the tornado of its inputs
// ranked by the larger change of the mean, each bar from the low to the
// high setting's mean around the play's own (a line), both ends' values
// written beside them and the two settings in a column of their own. The
// settings that were refused are named under the play, with their messages.
#include <ostream>
#include <vector>

#include "common/commodity.h"
#include "play/engine/play_tornado.h"

// The plays one after the other as one <svg> element (for a page);
// commodities in their order, all seven when empty.
void WriteTornadoPanels(const std::vector<PlaySensitivity>& plays, const std::vector<Commodity>& commodities,
                        std::ostream& out);
// A stand-alone SVG file of the same.
void WriteTornadoSvg(const std::vector<PlaySensitivity>& plays, const std::vector<Commodity>& commodities,
                     std::ostream& out);
