#pragma once
// The one builder behind every menu screen, so that all of them look and behave alike.
//
// A menu scene is one canvas. Screens are full-frame panels under it, one active at a time; a
// pop-up is a dimmed full-frame blocker with a card in the middle, drawn over whatever is under
// it and keeping clicks (and the keyboard focus) from reaching it. Every object is named after
// the field that holds it, every button after the operation it calls, so that input scripts and
// tests press stable paths such as "MenuCanvas/MainMenu/btn_Play".
//
//   MenuPanelBuilder ui(canvas);
//   GameObject* help = ui.Screen("helpScreenPanel", "HOW TO PLAY");
//   ui.BackButton(help, menu, "help_Back");
//   GameObject* quit = ui.Popup(canvas, "exit_Panel", "LEAVE THE GAME?", "Your progress is saved.");
//   ui.YesNo(quit, menu, "btn_Exit_Yes", "btn_Exit_No");
//
// Back buttons and the "No" of a Yes/No pop-up are the cancel buttons: Escape or the gamepad's B
// presses the top-most one that can be reached, so Escape closes a pop-up before it leaves a
// screen. The canvas carries the keyboard and gamepad navigator for all of it.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/DesignRect.h"

namespace sf {
class Behaviour;
class Button;
class GameObject;
class Text;
class World;
}  // namespace sf

/// One button of a column or row: the label the player reads and the operation it calls.
struct MenuButtonSpec {
  std::string operation;  ///< operation called on the target, and the button's object name
  std::string label;      ///< text on the button
};

/// The look of a button: a plain action, the main action of a screen, or one that warns.
enum class MenuButtonStyle { Normal, Primary, Danger, Quiet };

class MenuPanelBuilder {
public:
  // --- the look, in design-frame pixels (1280 x 720) and linear RGBA ---
  static constexpr float kTitleHeight = 90.f;    ///< height of a screen's title band
  static constexpr float kButtonWidth = 340.f;   ///< width of a column button
  static constexpr float kButtonHeight = 64.f;   ///< height of every menu button
  static constexpr float kButtonGap = 16.f;      ///< space between buttons of a column or row
  static constexpr float kPopupWidth = 620.f;    ///< width of a pop-up card
  static constexpr float kPopupHeight = 300.f;   ///< height of a pop-up card
  static constexpr float kNoticeSeconds = 2.f;   ///< how long a short notice stays up
  static sf::Vec4 BackdropColour();              ///< behind every screen
  static sf::Vec4 CardColour();                  ///< pop-up cards and screen sub-panels
  static sf::Vec4 DimColour();                   ///< the blocker behind a pop-up
  static sf::Vec4 TitleColour();                 ///< screen and pop-up titles, the coin badge
  static sf::Vec4 TextColour();                  ///< body text
  static sf::Vec4 ButtonColour(MenuButtonStyle style);

  /// Builds under `canvas` (a root object made by MenuPanelBuilder::Canvas or UiFactory).
  explicit MenuPanelBuilder(sf::GameObject* canvas);
  /// The menu canvas "MenuCanvas" in `world`, with the keyboard and gamepad navigator on it.
  static sf::GameObject* Canvas(sf::World& world, const std::string& name = "MenuCanvas");

  sf::GameObject* canvas() const { return canvas_; }

  /// A full-frame screen panel with the backdrop and a title band; starts inactive unless `active`.
  sf::GameObject* Screen(const std::string& name, const std::string& title, bool active = false);
  /// Gives a panel made by EmptyPanel the look of a screen: the backdrop and, unless `title` is
  /// empty, a title band.
  void Dress(sf::GameObject* panel, const std::string& title);
  /// A plain full-frame container under `parent` (a screen's sub-page), inactive unless `active`.
  sf::GameObject* Group(sf::GameObject* parent, const std::string& name, const sf::DesignRect& rect,
                        bool active = true);
  /// The coin badge in the top-right corner of `screen`; returns the Text that shows the balance
  /// (named `textName`, so a screen's coin text keeps its field's name).
  sf::Text* CoinBadge(sf::GameObject* screen, const std::string& textName = "TotalCoins");
  /// Body text in the builder's look.
  sf::Text* Label(sf::GameObject* parent, const std::string& name, const sf::DesignRect& rect, const std::string& text,
                  float size = 24.f);

  /// One button named `operation`, calling `operation` on `target` when pressed (no call when
  /// `target` is null: the caller wires it).
  sf::Button* ButtonAt(sf::GameObject* parent, const sf::DesignRect& rect, const MenuButtonSpec& spec,
                       sf::Behaviour* target, MenuButtonStyle style = MenuButtonStyle::Normal);
  /// Buttons stacked top-down from (`x`, `y`), each kButtonWidth wide, in the order given.
  std::vector<sf::Button*> Column(sf::GameObject* parent, float x, float y, const std::vector<MenuButtonSpec>& specs,
                                  sf::Behaviour* target, MenuButtonStyle style = MenuButtonStyle::Normal);
  /// Buttons side by side, centred in `area` and as tall as it, in the order given.
  std::vector<sf::Button*> Row(sf::GameObject* parent, const sf::DesignRect& area,
                               const std::vector<MenuButtonSpec>& specs, sf::Behaviour* target,
                               MenuButtonStyle style = MenuButtonStyle::Normal);
  /// The Back button in the bottom-left corner of `screen`, a cancel button.
  sf::Button* BackButton(sf::GameObject* screen, sf::Behaviour* target, const std::string& operation,
                         const std::string& label = "BACK");

  /// A pop-up under `parent`: the blocker named `name`, a card `height` design pixels tall with
  /// the title and the message at its top. Starts inactive. Returns the blocker (the object to
  /// activate); its card is "Card".
  sf::GameObject* Popup(sf::GameObject* parent, const std::string& name, const std::string& title,
                        const std::string& message, float height = kPopupHeight);
  /// The card of a pop-up made by Popup.
  static sf::GameObject* CardOf(sf::GameObject* popup);
  /// Yes and No along the bottom of a pop-up's card (whatever its height), named after their
  /// operations; No cancels.
  /// Returns {yes, no}.
  std::vector<sf::Button*> YesNo(sf::GameObject* popup, sf::Behaviour* target, const std::string& yesOperation,
                                 const std::string& noOperation, const std::string& yesLabel = "YES",
                                 const std::string& noLabel = "NO");
  /// A short notice: a pop-up with no buttons that the screen shows for kNoticeSeconds.
  sf::GameObject* Notice(sf::GameObject* parent, const std::string& name, const std::string& message);
  /// An empty, inactive full-frame panel named `name` (a screen filled in by its own builder).
  sf::GameObject* EmptyPanel(sf::GameObject* parent, const std::string& name);

  /// Gives a button the colour of another style.
  static void Restyle(sf::Button* button, MenuButtonStyle style);
  /// Scene wiring: pressing `button` also activates / deactivates `panel`.
  static void Opens(sf::Button* button, sf::GameObject* panel);
  static void Closes(sf::Button* button, sf::GameObject* panel);

private:
  sf::GameObject* canvas_;
};
