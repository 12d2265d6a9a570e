#pragma once
// The calculation, sums and record expansion part of the run state: the
// summing flag, the column sums of the list footer, the "@SUM"/"@AVE" footer
// cells of the sorted list and the expanded record table read from a master
// data file. The run state holds one of these as `calc`.
#include <array>
#include <string>
#include <vector>

namespace quillet {

// Field numbers of an expanded record run from 0 to this.
constexpr int kMaxTenkaiField = 100;

// One cell of a "@SUM"/"@AVE" footer.
struct TFootCell {
    int mode = 0;          // 1 sum, 2 average, else the literal text
    std::string text;      // the literal text
    long long sum = 0;
    int count = 0;
};

struct TCalcState {
    // On while the entry permits calculation (no item of attribute "841"
    // other than "on"): the column sums are added only then.
    bool summing = false;
    // Column sums: one per item (index = item number), added only for the
    // items marked in `summed` (a total may be negative).
    std::vector<long long> tblSum;
    std::vector<bool> summed;
    // Footer cells of a "@SUM"/"@AVE" footer.
    std::vector<TFootCell> arFoot;
    // The expanded record table: row = record number 0 to glCount, column =
    // field number 0 to kMaxTenkaiField.
    std::vector<std::array<std::string, kMaxTenkaiField + 1>> reData;
    // The lowest and highest record numbers met.
    int recMin = 999;
    int recMax = 1;
};

}  // namespace quillet
