#pragma once
#include "engine/scene/Component.h"

namespace sn {

class Node;
class Text;
class Image;
class Button;

// One card of the furniture shop: it shows the piece at its position of the room's offer, with its
// picture, name, full and discounted price and income gain, and sells it at the full price or, after
// a rewarded ad, at half the price.
class Build : public Behaviour {
  public:
    static constexpr int kIncomeGain = 2;

    int index = 0;
    int currentP = 0;
    int originalP = 0;
    int income = kIncomeGain;
    Text* nameText = nullptr;
    Text* currentPrice = nullptr;
    Text* originalPriceOne = nullptr;
    Text* originalPriceTwo = nullptr;
    Text* incomeText = nullptr;
    Image* commodities = nullptr;
    Node* obj = nullptr;
    int random = 0;
    Button* currentPriceBtn = nullptr;
    Button* originalPriceBtn = nullptr;
    Node* doll = nullptr;

    void OnShown() override;
    // index from the card's name.
    void ReadIndex();
    void OnFrame() override;

    void Show();
    void Price();
    void Discount();
    void DiscountAd();

  private:
    // Pays price for the piece shown, if the balance still covers it, and places it.
    void Buy(int price, bool afterAd);
    void Reset(int price);
    int Room() const;

    bool nameWarned_ = false;
};

}  // namespace sn
