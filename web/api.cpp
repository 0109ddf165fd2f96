/*
 * Holds one state for the whole module and lets the page change and read it through plain C calls.
 * The set-up, iteration and mail calls run under a common wrapper that turns a fault into status 1
 * and a stored text. The text calls mostly build their result in a string of that state and return
 * a pointer into it, which holds until that string is rebuilt or the state is replaced. Set-up and
 * iteration also record the latest step, which the large view's status and marks depend on. The
 * warm-up works on a tank of its own and leaves the state alone.
 */
#include "api.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "answer.h"
#include "cell_tip.h"
#include "count.h"
#include "fault.h"
#include "fault_text.h"
#include "mailbox_note.h"
#include "picture.h"
#include "result_mail.h"
#include "run.h"
#include "setup.h"
#include "sheet.h"
#include "sheet_marks.h"
#include "surface.h"
#include "tank_state.h"
#include "view_marks.h"
#include "window_start_texts.h"

// The worker's JavaScript side gets each progress position at once (it posts it to the page).
EM_JS(void, quellor_progress, (int position), { Module["onProgress"](position); });

namespace {

// The tallest colour scale the page asks for, in device pixels (a 205-pixel picture enlarged 40
// times).
constexpr int kScaleSpanLimit = 8200;

// The labels' texts before the first run, the window's.
using window_form::kIterCountStart;
using window_form::kMaxDeltaStart;

#ifdef QUELLOR_WEB_THREAD_POOL
// The threads of the core built with them (web/CMakeLists.txt): the fast kernel may take as many
// as the page allows, but never more than the module's pool of workers gives the calling thread,
// since a thread asked for beyond the pool would need a new worker, which cannot start while the
// caller waits for it.
constexpr int kThreadsMost = QUELLOR_WEB_THREAD_POOL + 1;

// The reference lets quellor_set_thread_budget write the value that RelaxSettings reads for each
// run. It starts at one thread and lies outside TState, so quellor_restart does not reset it.
int& ThreadBudget() {
  static int budget = 1;
  return budget;
}
#endif

// What "Iterating" gives the relaxation: in the one-thread core the kernel's own defaults.
tank::TRelaxSettings RelaxSettings() {
#ifdef QUELLOR_WEB_THREAD_POOL
  return {tank::TKernel::Fast, {.threadBudget = ThreadBudget()}};
#else
  return {};
#endif
}

// The strings and the vector own the memory behind the pointers handed to the page, so a result
// must be stored here before its address is returned. The default values are the state of program
// start, which quellor_restart relies on.
struct TState {
  std::unique_ptr<tank::TTank> tank = std::make_unique<tank::TTank>();
  std::unique_ptr<tank::TSurface> surface = std::make_unique<tank::TSurface>();
  std::string iterCount = kIterCountStart;
  std::string maxDelta = kMaxDeltaStart;
  std::string mail;
  std::string mailboxNote;
  std::string serviceMailbox;
  std::string fault;
  std::string tip;
  std::string sheetMarks;
  TTankStep step;  // what the large view follows, as the window keeps it
  std::string viewStatus;
  std::string viewMarks;
  std::vector<std::int32_t> scaleColours;
};

TState& State() {
  static TState state;
  return state;
}

// Only TFault is turned into a status; other exceptions pass through. What the handler changed
// before the fault stays. A success does not clear the earlier fault text, so that text belongs to
// the latest call that returned 1.
template <class Handler>
int RunHandler(const Handler& handler) {
  try {
    handler(State());
    return 0;
  } catch (const tank::TFault& fault) {
    State().fault = FaultBoxText(fault.what());
    return 1;
  }
}

// An empty text gives one empty line, and a final line break gives an empty last line: "a\nb\n"
// becomes "a", "b" and "". The lines are copies and do not depend on the caller's buffer.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int quellor_reset(const char* sheet) {
  const int status = RunHandler(
      [sheet](TState& state) { tank::SetUpTank(*state.tank, *state.surface, SplitLines(sheet)); });
  // Set after the handler and also on a fault, so the large view follows a failed set-up too.
  State().step = {TTankStep::kSetUp, status != 0, 0};
  return status;
}

EMSCRIPTEN_KEEPALIVE int quellor_iterate(const char* countText) {
  // Declared outside the handler so that the step below can record the count even when the run
  // ends in a fault; it stays 0 if the fault comes before the count is read.
  std::int32_t N = 0;
  const int status = RunHandler([countText, &N](TState& state) {
    N = tank::TextToCount(countText);
    // Both labels are written only once the run has returned, so a fault leaves the texts of the
    // run before.
    const std::int32_t maxDelta = tank::RunRelaxation(
        *state.tank, *state.surface, N, [](int position) { quellor_progress(position); },
        RelaxSettings());
    state.iterCount = tank::IterCountText(state.tank->IterTotal);
    state.maxDelta = tank::MaxDeltaText(maxDelta);
  });
  State().step = {TTankStep::kRun, status != 0, N};
  return status;
}

EMSCRIPTEN_KEEPALIVE int quellor_mail(const char* page, const char* mailbox, const char* userId,
                                      const char* password, const char* separator) {
  // Cleared before the handler starts, so that after a fault the text holds only lines of this
  // answer. The callback below appends each line as it comes, which keeps those written before the
  // fault.
  State().mail.clear();
  return RunHandler([&](TState& state) {
    message::TMailInput input;
    input.mailbox = mailbox;
    input.userId = userId;
    input.password = password;
    input.separator = separator;
    ComposeAnswer(FrontPageOfName(page), *state.tank, input, [&state](const std::string& line) {
      if (!state.mail.empty()) state.mail += '\n';
      state.mail += line;
    });
  });
}

EMSCRIPTEN_KEEPALIVE const char* quellor_mail_text() {
  return State().mail.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* quellor_mailbox_note(const char* mailbox) {
  State().mailboxNote = MailboxNote(mailbox);
  return State().mailboxNote.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* quellor_service_mailbox() {
  State().serviceMailbox = message::ServiceMailbox();
  return State().serviceMailbox.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* quellor_iter_count_text() {
  return State().iterCount.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* quellor_max_delta_text() {
  return State().maxDelta.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* quellor_fault_text() {
  return State().fault.c_str();
}

// The pointer leads into the surface that the state owns. quellor_restart replaces that surface,
// so the page must ask for the pointer again afterwards.
EMSCRIPTEN_KEEPALIVE const std::int32_t* quellor_pixels() {
  return State().surface->Pixels().data();
}

EMSCRIPTEN_KEEPALIVE int quellor_picture_size() {
  return tank::TSurface::kSize;
}

EMSCRIPTEN_KEEPALIVE const char* quellor_cell_tip(int X, int Y, const char* separator) {
  TState& state = State();
  // Both coordinates are checked before the tank is read; a pixel off the grid never reaches
  // CellTipText.
  state.tip = tank::OnGrid(X) && tank::OnGrid(Y) ? CellTipText(*state.tank, X, Y, separator) : "";
  return state.tip.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* quellor_sheet_marks(const char* sheet) {
  State().sheetMarks = SheetMarksJson(SheetMarks(SplitLines(sheet)));
  return State().sheetMarks.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* quellor_view_status() {
  TState& state = State();
  state.viewStatus = ViewStatusText(*state.tank, state.step);
  return state.viewStatus.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* quellor_view_marks(const char* separator) {
  TState& state = State();
  state.viewMarks.clear();
  // No marks are given until a set-up or a run has recorded a step, even one that ended in a
  // fault.
  if (state.step.kind == TTankStep::kNone) return state.viewMarks.c_str();
  for (const auto& marks :
       {ElectrodeMarks(*state.tank, separator), ProbeMarks(*state.tank, separator)}) {
    for (const TViewMark& mark : marks) {
      if (!state.viewMarks.empty()) state.viewMarks += '\n';
      state.viewMarks += std::to_string(mark.number) + '\t' + std::to_string(mark.X) + '\t' +
                         std::to_string(mark.Y) + '\t' + mark.text;
    }
  }
  return state.viewMarks.c_str();
}

EMSCRIPTEN_KEEPALIVE int quellor_view_scale(int width, int height) {
  return ViewScale(width, height);
}

// The caller may read the clamped span plus one colours, not the span it passed plus one: 9000
// gives 8201 colours and 0 gives 2. Clamping first also keeps the row count passed to
// ScaleMicrovolts at 1 or more. Resizing may move the buffer, so an earlier pointer is no longer
// valid.
EMSCRIPTEN_KEEPALIVE const std::int32_t* quellor_scale_colours(int span) {
  TState& state = State();
  const int rows = std::clamp(span, 1, kScaleSpanLimit);
  state.scaleColours.resize(static_cast<std::size_t>(rows) + 1);
  for (int row = 0; row <= rows; ++row) {
    state.scaleColours[static_cast<std::size_t>(row)] =
        tank::CellColour({ScaleMicrovolts(row, rows), true});
  }
  return state.scaleColours.data();
}

// Joined once, at the first call, and kept outside the state, so this pointer stays valid even
// across quellor_restart.
EMSCRIPTEN_KEEPALIVE const char* quellor_default_sheet() {
  static const std::string text = [] {
    std::string joined;
    for (const std::string& line : tank::DefaultSheet()) {
      if (!joined.empty()) joined += '\n';
      joined += line;
    }
    return joined;
  }();
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void quellor_warm_up(int runs, int count) {
  const auto tank = std::make_unique<tank::TTank>();
  const auto surface = std::make_unique<tank::TSurface>();
  try {
    tank::SetUpTank(*tank, *surface, tank::DefaultSheet());
    // The null callback keeps these runs from sending progress to the page.
    for (int run = 0; run < runs; ++run) tank::RunRelaxation(*tank, *surface, count, nullptr);
  } catch (const tank::TFault&) {
    // A scratch tank: its fault is nobody's.
  }
  // Placed after the catch so that the flags are cleared whether or not the runs ended in a fault.
  tank::ClearFloatFlags();
}

#ifdef QUELLOR_WEB_THREAD_POOL
// With a pool of 4, a request for 9 gives 5 and a request for 0 gives 1. The new budget counts
// from the next run.
EMSCRIPTEN_KEEPALIVE int quellor_set_thread_budget(int budget) {
  ThreadBudget() = std::clamp(budget, 1, kThreadsMost);
  return ThreadBudget();
}
#endif

// Assigning a fresh state frees the old tank, surface and colours, so pointers into the state must
// be fetched again. The recorded step also returns to its default.
EMSCRIPTEN_KEEPALIVE void quellor_restart() {
  State() = TState{};
}

}  // extern "C"
