#pragma once

#include <compare>

namespace engine::ui {

// Keys the app reacts to. The window sends Esc as Back (the phone's back key); Backspace counts
// as Back too unless a field is being edited (EventSystem::KeyDown). Letters and digits are for
// debug shortcuts and, with Ctrl, for commands; while a field is edited they type into it instead
// (the text comes as text input) and never reach the app.
enum class Key {
    Back,
    Enter,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    Tab,
    Delete,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9
};

// The modifier keys held with a key.
struct KeyModifiers {
    bool ctrl = false;
    bool shift = false;
    auto operator<=>(const KeyModifiers&) const = default;
};

// The letter key of 'a'..'z' or 'A'..'Z', counted from A.
constexpr Key LetterKey(int indexFromA) {
    return Key(int(Key::A) + indexFromA);
}
constexpr Key DigitKey(int digit) {
    return Key(int(Key::Digit0) + digit);
}
// A key whose press also types a character into a field being edited.
constexpr bool IsTypingKey(Key key) {
    return key >= Key::A && key <= Key::Digit9;
}

}  // namespace engine::ui
