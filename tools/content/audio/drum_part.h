#pragma once
// The drum channel of one section take: a groove per style, varied from
// take to take with open hats, ghost notes and fills.

#include "pattern_writer.h"
#include "random_source.h"
#include "song_plan.h"

namespace vantorix::audio {

void WriteDrums(PatternWriter& out, const SectionPlan& section, int take, RandomSource& rng);

}  // namespace vantorix::audio
