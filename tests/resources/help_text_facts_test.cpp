// The help text names the program's windows, fields and messages exactly as the program
// shows them: every dialog caption, every label of the settings dialog, every built-in
// function, every menu command, and the renderer's own two messages.
#include <gtest/gtest.h>

#include <string>

#include "platform/help/help_file.h"
#include "platform/kernel/data_dirs.h"
#include "render/render_refusal.h"
#include "resources/program_resources.h"

namespace {

// Every text of the help file, titles and headings included, with single spaces, as the
// viewer shows it.
std::string HelpText() {
  const w16::help::ParseResult parsed =
      w16::help::load_help_file(w16::find_data_file("STEREX.HLP"));
  EXPECT_TRUE(parsed.ok) << parsed.reason;
  std::string all;
  for (const w16::help::Topic& topic : parsed.file.topics) {
    all += topic.title + "\n";
    for (const w16::help::Block& block : topic.blocks) {
      for (const w16::help::Span& span : block.spans) all += span.text;
      all += "\n";
    }
  }
  return all;
}

// A label without its mnemonic and its closing colon: "&OK" is OK, "Mult.:" is Mult..
std::string Shown(std::string text) {
  std::string out;
  for (char c : text)
    if (c != '&') out += c;
  while (!out.empty() && (out.back() == ' ' || out.back() == ':')) out.pop_back();
  return out;
}

TEST(HelpTextFacts, NamesTheDialogsFieldsAndFunctionsAsTheProgramShowsThem) {
  const std::string help = HelpText();
  for (const w16::DialogTemplate* dialog :
       {&OptionsTemplate(), &SelectTemplate(), &AboutTemplate(), &MeterDlgTemplate()})
    EXPECT_NE(help.find("\"" + dialog->caption + "\""), std::string::npos) << dialog->caption;

  for (const w16::DialogItem& item : OptionsTemplate().controls) {
    const std::string label = Shown(item.text);
    // The settings' labels; units and group titles are named in the text as well.
    if (label.empty() || label == "OK" || label == "Cancel") continue;
    EXPECT_NE(help.find(label), std::string::npos) << "Sterex Options: " << label;
  }
  for (const w16::DialogItem& item : SelectTemplate().controls) {
    if (item.id < 201 || item.id > 205) continue;
    EXPECT_NE(help.find(item.text), std::string::npos) << "function " << item.id;
  }
  EXPECT_NE(help.find("Function z = f( x, y )"), std::string::npos);
}

TEST(HelpTextFacts, NamesEveryMenuCommand) {
  const std::string help = HelpText();
  for (const w16::MenuTemplate* menu : {&SterexMenuTemplate(), &StopMenuTemplate()}) {
    for (const w16::MenuItemTemplate& item : menu->items) {
      EXPECT_NE(help.find(Shown(item.text)), std::string::npos) << item.text;
      for (const w16::MenuItemTemplate& command : item.children) {
        if (command.text.empty()) continue;  // a separator
        EXPECT_NE(help.find(Shown(command.text)), std::string::npos) << command.text;
      }
    }
  }
}

TEST(HelpTextFacts, ExplainsTheRenderersMessagesWordForWord) {
  const std::string help = HelpText();
  for (RenderRefusal r :
       {RenderRefusal::SurfaceOverlapsPicturePlane, RenderRefusal::WrongSeparation})
    EXPECT_NE(help.find(RenderRefusalMessage(r) + "\n"), std::string::npos)
        << RenderRefusalMessage(r);
}

}  // namespace
