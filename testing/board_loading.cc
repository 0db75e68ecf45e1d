#include "testing/board_loading.h"

#include "board/procedure_calls.h"
#include "board/quote_loading.h"
#include "console/console.h"
#include "frame/program.h"

namespace testing_host {

BoardLoad LoadBoardSeries(FakeFiles& files, seqio::Channels::RecordSkipping skipping) {
  FakeStandardHandles standard;
  console::Console console(console::Routes{standard});
  seqio::Channels channels(files, skipping);
  frame::Services services{console, channels};
  board::ProcedureCalls calls(services);
  BoardLoad load;
  try {
    board::LoadAllSeries(calls, load.quotes);
  } catch (const base::RunTimeError& error) {
    load.error = error;
  }
  return load;
}

}  // namespace testing_host
