#pragma once
// What an entry window may ask of the open quick-edit window without knowing
// its class (the quick edit is built on the entry window, not the other way).
class TQuickEditPages {
public:
    // Brings the authentication page to the front.
    virtual void ShowNinshouPage() = 0;

protected:
    ~TQuickEditPages() = default;
};
