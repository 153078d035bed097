#pragma once
// What the help screen says about each form of the robot: what the form does and, for every one
// of its controls, what it does with the desktop keys and the controller buttons that drive it.
// The keys and buttons are read from the binding table the input layer uses.
#include <string>
#include <vector>

/// One line of a help page: what the control does, the game action that drives it and the
/// on-screen button that does it too.
struct HelpControl {
  std::string what;      ///< "Fire the hand weapon"
  std::string action;    ///< "Fire1", "e"; "Vertical" stands for both movement axes; "" for none
  std::string onScreen;  ///< label of the on-screen button that does it too, "" for none
};

/// One page: a form of the robot.
struct HelpPage {
  std::string field;    ///< the page's panel, named after the field that holds it ("Help_Robo")
  std::string tab;      ///< the operation of the tab that opens it ("btnHelp_Robot")
  std::string title;    ///< "ROBOT"
  std::string summary;  ///< what the form is for
  std::vector<HelpControl> controls;
};

class HelpPages {
public:
  /// The robot, car and flying-car pages, in the order of their tabs.
  static const std::vector<HelpPage>& All();
  /// One line for a control: "Fire the hand weapon - Left Ctrl or left mouse button; controller:
  /// right trigger".
  static std::string Line(const HelpControl& control);
};
