#pragma once
// A coloured or textured rectangle with a fill amount (health bars, timers). A sprite with a slice
// border is drawn nine-slice: its corners keep their size, its edges stretch along one axis and its
// middle along both, so one rounded picture makes a panel or a button of any shape.

#include <string>

#include "engine/scene/JoinedWhileEnabled.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/scene/Vector.h"
#include "engine/ui/UILayout.h"

class Image : public JoinedWhileEnabled<Image, UILayout> {
public:
    Color color{1, 1, 1, 1};     // tint
    std::string sprite;          // picture under assets/ui/, or empty for a plain rectangle
    float sliceBorder = 0;       // picture pixels kept unstretched at each edge; 0 stretches it all
    float sliceScale = 1;        // layout units a border pixel takes on screen
    bool filled = false;         // draw only fillAmount of the width, from the left
    bool raycastTarget = false;  // stops the pointer reaching elements below (modal panels)

    float fillAmount() const { return fillAmount_; }  // 0..1
    void SetFillAmount(float amount);                 // held in 0..1

    static void Register(ClassBinder<Image>& c);

private:
    float fillAmount_ = 1;
};
