// auth_results_view.cpp -- the view of Authentication-Results: the receiving provider's result as one short line.
#include "text/views/auth_results.h"
#include "text/views/field_views.h"

namespace {

constexpr std::string_view kAuthResults = "Authentication-Results";

// The header's first Authentication-Results field is the one the receiving
// provider added last; those below it were written on the way, where a
// sender can forge them. So every line of the field a chosen name matches
// becomes that one, shown once for the name.
int PickTopAuthResults(const FieldViewInput& input, int index)
{
    FieldViewMemory& memory = *input.memory;
    if (memory.nameShowedAuthResults) return kHiddenLine;
    memory.nameShowedAuthResults = true;
    if (!memory.topAuthResultsFound) {
        // index is such a field, so the first one stands no lower.
        memory.topAuthResults = index;
        for (int i = 0; i < index; ++i) {
            if (HasFieldName(input.lines[i], kAuthResults)) {
                memory.topAuthResults = i;
                break;
            }
        }
        memory.topAuthResultsFound = true;
    }
    return memory.topAuthResults;
}

}  // namespace

// Read whole (a provider's result is folded over several lines) and, with
// decode, decoded before it is shortened: some mail carries it as encoded
// words.
const FieldView kAuthResultsView{&DisplayOptions::sender, true,    true, 0, PickTopAuthResults, nullptr,
                                 ShortenAuthenticationResults, nullptr};
