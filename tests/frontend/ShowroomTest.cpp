// The bus showroom and shop: which bus shows, what it costs, what a purchase takes and gives,
// and how the paint buttons repaint the shared materials.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "platform/render/MaterialLibrary.h"

namespace menu_test {
namespace {

// Plays the showroom through the menu's operations and reads the result from the panels, the
// store, the journal and the material library. The static Menu_Manager::carNumber ties the
// operations together: the arrows step it and refresh the view, while BuyMethod and the texture
// buttons act on the bus it names. A test that sets it directly must call SelectCar before the
// view agrees. Ownership is in the store, under Bus_1 for bus 2 and Truck2 for bus 3. ShownBus and
// Offer condense many panel states into one value, so a half-changed view is noticed.
struct ShowroomWorld : MenuWorld {
  // The menu is already open when a test stores coins or bought buses, so those values take effect
  // when a later operation reads the store.
  ShowroomWorld() { OpenAsReturningPlayer(); }
  // Enters the showroom with the menu's own "play" and lets its fade end.
  void Enter() {
    Call("MainMenuSelection", std::string("play"));
    RunFor(1.0);
    Frames(1);
    Journal::Get().Take();
  }
  // The bus (1-3) whose model, card and paint buttons show; 0 when it is not exactly one.
  int ShownBus() {
    int shown = 0;
    for (int b = 1; b <= 3; ++b) {
      const std::string n = std::to_string(b);
      const bool model = Shown("/Showroom3D/car" + n);
      // Cards count from 0, models and paint buttons from 1: bus 2 is car2, Card1 and
      // Bus_2_TextureButtons. The three must agree for each bus, shown or hidden.
      const bool card = Shown("/Canvas/Shop/Card" + std::to_string(b - 1));
      const bool paints = Shown("/Canvas/Shop/Bus_" + n + "_TextureButtons");
      if (model != card || card != paints) return 0;
      // The first visible bus is remembered by its number, and a second turns the value into -1.
      // As -1 is not zero, a third leaves it there, and the result is 0.
      if (model) shown = shown ? -1 : b;
    }
    // There is no fourth bus, so a visible Card3 makes the view wrong whatever else it shows.
    if (Shown("/Canvas/Shop/Card3")) return 0;
    return shown < 0 ? 0 : shown;
  }
  // "select" or the price shown with the buy button.
  std::string Offer() {
    // Two complete pictures count: select without buy button, price tag or leftover price text, or
    // buy with the price tag and no select. A mixture, such as a hidden tag whose text still holds
    // a price, gives "inconsistent".
    const bool select = Shown("/Canvas/Shop/SelectButton") && Shown("/Canvas/Shop/SelectText");
    const bool buy = Shown("/Canvas/Shop/BuyButton") && Shown("/Canvas/Shop/BuyText");
    const bool tag = Shown("/Canvas/Shop/PriceTag");
    if (select && !buy && !tag && Text("/Canvas/Shop/PriceTag/CarCoins").empty()) return "select";
    if (buy && !select && tag) return Text("/Canvas/Shop/PriceTag/CarCoins");
    return "inconsistent";
  }
};

TEST(Showroom, ArrowsRingThroughTheBusesBothWays) {
  struct Step {
    const char* op;
    int bus;
    std::string offer;
  };
  // No bus has been bought, so bus 1 alone offers "select". The ring closes both ways: increasing
  // from 3 gives 1, and decreasing from 1 gives 3.
  const std::vector<Step> steps{
      {"CarNumberIncrease", 2, "10000$"}, {"CarNumberIncrease", 3, "20000$"},
      {"CarNumberIncrease", 1, "select"}, {"CarNumberDecrease", 3, "20000$"},
      {"CarNumberDecrease", 2, "10000$"}, {"CarNumberDecrease", 1, "select"},
  };
  ShowroomWorld w;
  w.Enter();
  EXPECT_EQ(w.ShownBus(), 1);
  EXPECT_EQ(w.Offer(), "select");
  for (const Step& s : steps) {
    w.Call(s.op);
    EXPECT_EQ(Menu_Manager::carNumber, s.bus) << s.op;
    EXPECT_EQ(w.ShownBus(), s.bus) << s.op;
    EXPECT_EQ(w.Offer(), s.offer) << s.op;
    // The shown model must also stand exactly on the Pos___ spot, whichever bus it is; being
    // switched on isn't enough.
    const glm::vec3 spot = w.At("/Showroom3D/Pos___").transform().position();
    EXPECT_EQ(w.At("/Showroom3D/car" + std::to_string(s.bus)).transform().position(), spot);
    EXPECT_THAT(Journal::Get().Take(), testing::ElementsAre("tap", "tap"))
        << "the arrow's tap and the showroom's";
  }
  EXPECT_TRUE(w.Shown("/Canvas/Shop/left"));
  EXPECT_TRUE(w.Shown("/Canvas/Shop/right"));
}

// A starting balance, the bus to buy and whether the balance covers it. The cases sit on the edges
// of the two prices: 19999 buys bus 2 and leaves 9999, but is one coin short for bus 3.
struct BuyCase {
  const char* name;
  int coins;
  int bus;
  bool bought;
};

void PrintTo(const BuyCase& c, std::ostream* os) {
  *os << c.name;
}

class ShowroomBuy : public testing::TestWithParam<BuyCase> {};

TEST_P(ShowroomBuy, PaysOnlyWithEnoughCoins) {
  const BuyCase& c = GetParam();
  const int price = c.bus == 2 ? 10000 : 20000;
  const char* key = c.bus == 2 ? "Bus_1" : "Truck2";
  const char* otherKey = c.bus == 2 ? "Truck2" : "Bus_1";
  ShowroomWorld w;
  w.store().SetInt("coins", c.coins);
  w.Enter();
  // Setting the number changes nothing on screen by itself; SelectCar refreshes the view, and its
  // events are dropped before the purchase.
  Menu_Manager::carNumber = c.bus;
  w.Call("SelectCar");
  // Kept for later, since a refused purchase must leave the very same price on show.
  const std::string priceText = w.Offer();
  Journal::Get().Take();

  w.Call("BuyMethod");
  EXPECT_THAT(Journal::Get().Take(),
              testing::ElementsAre(c.bought ? "show PopUpSuccess" : "show PopUpEnough"))
      << "no tap";
  EXPECT_EQ(w.store().GetInt("coins"), c.bought ? c.coins - price : c.coins);
  EXPECT_EQ(w.store().GetInt(key), c.bought ? 1 : 0);
  // HasKey is stricter than reading the value: even a 0 written under the other bus's key would
  // fail.
  EXPECT_FALSE(w.store().HasKey(otherKey));
  EXPECT_EQ(w.Offer(), c.bought ? "select" : priceText);
  EXPECT_EQ(Menu_Manager::carNumber, c.bus) << "buying does not select";

  // The pop-up hides itself 2 s after the purchase. That is also long enough for the coins text,
  // which the menu refreshes on its own, to show the new balance.
  w.RunFor(2.0);
  w.Frames(1);
  EXPECT_THAT(Journal::Get().Take(),
              testing::ElementsAre(c.bought ? "hide PopUpSuccess" : "hide PopUpEnough"));
  EXPECT_EQ(w.Text("/Canvas/Shop/TotalCoins"), "  " + std::to_string(w.store().GetInt("coins")))
      << "the coins text has caught up";
}

INSTANTIATE_TEST_SUITE_P(Cases, ShowroomBuy,
                         testing::Values(BuyCase{"Bus2WithExactly10000", 10000, 2, true},
                                         BuyCase{"Bus2With9999", 9999, 2, false},
                                         BuyCase{"Bus2With19999", 19999, 2, true},
                                         BuyCase{"Bus3With10000", 10000, 3, false},
                                         BuyCase{"Bus3With19999", 19999, 3, false},
                                         BuyCase{"Bus3WithExactly20000", 20000, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Showroom, BuyingBus1DoesNothing) {
  ShowroomWorld w;
  // 50000 would cover either price, so the silence can't come from a lack of coins: neither pop-up
  // appears and nothing is paid.
  w.store().SetInt("coins", 50000);
  w.Enter();
  w.Call("BuyMethod");
  EXPECT_THAT(Journal::Get().Take(), testing::IsEmpty());
  EXPECT_EQ(w.store().GetInt("coins"), 50000);
}

TEST(Showroom, OnlyAKeyHoldingExactly1MeansOwned) {
  // 2 and -1 are non-zero but still count as not bought. Truck2 = 1 in the same world shows the
  // contrast.
  for (int stored : {2, -1, 0}) {
    ShowroomWorld w;
    w.store().SetInt("Bus_1", stored);
    w.store().SetInt("Truck2", 1);
    w.Enter();
    w.Call("CarNumberIncrease");
    EXPECT_EQ(w.Offer(), "10000$") << "Bus_1 = " << stored;
    w.Call("CarNumberIncrease");
    EXPECT_EQ(w.Offer(), "select") << "Truck2 = 1";
  }
}

// The pop-up of the first tap hides 2 s after it, which is 1 s after the second tap; the
// second tap's pop-up sequence then finds it hidden.
TEST(Showroom, TwoQuickBuyTapsWithTooFewCoins) {
  ShowroomWorld w;
  w.store().SetInt("coins", 500);
  w.Enter();
  w.Call("CarNumberIncrease");
  Journal::Get().Take();

  w.Call("BuyMethod");
  EXPECT_TRUE(w.Shown("/Canvas/PopUpEnough"));
  w.RunFor(1.0);
  w.Call("BuyMethod");
  EXPECT_THAT(Journal::Get().Take(), testing::ElementsAre("show PopUpEnough"))
      << "the second tap finds it shown";
  w.RunFor(1.0);
  w.Frames(1);
  EXPECT_FALSE(w.Shown("/Canvas/PopUpEnough")) << "2 s after the first tap";
  // Reaches 3 s after the first tap, when the second sequence is due. Hiding a hidden panel
  // journals nothing, so just one hide is found.
  w.RunFor(1.0);
  w.Frames(1);
  EXPECT_THAT(Journal::Get().Take(), testing::ElementsAre("hide PopUpEnough"))
      << "hidden once, by the first sequence";
  EXPECT_EQ(w.store().GetInt("coins"), 500);
}

// The coins and the bus change hands together: a missing select button, found after the
// payment, cannot leave the player without coins and without the bus.
TEST(Showroom, APurchaseHandsOverTheBusWithThePayment) {
  ShowroomWorld w;
  w.store().SetInt("coins", 20000);
  w.Enter();
  Menu_Manager::carNumber = 3;
  w.Call("SelectCar");
  // Taking the button away makes BuyMethod fail partway. The balance is exactly the price of bus
  // 3, so a completed exchange reads 0 coins and Truck2 = 1 even though the view was never
  // finished.
  w.menu().SelectButton = nullptr;
  w.Call("BuyMethod");
  EXPECT_TRUE(w.log().Contains("error: ")) << "the missing button ends the purchase";
  EXPECT_EQ(w.store().GetInt("coins"), 0);
  EXPECT_EQ(w.store().GetInt("Truck2"), 1);
}

TEST(Showroom, SelectKeepsTheShownBusForTheGameplayScene) {
  ShowroomWorld w;
  w.store().SetInt("Bus_1", 1);
  w.Enter();
  w.Call("CarNumberIncrease");
  w.Call("truckSelection", std::string("select"));
  EXPECT_EQ(Menu_Manager::carNumber, 2);
  EXPECT_EQ(w.store().GetInt("SelectedTruck"), 0);
  EXPECT_TRUE(w.Shown("/Canvas/ModeSelectionPanel"));
}

TEST(Showroom, PlayAfterReturningShowsBus1) {
  ShowroomWorld w;
  w.Enter();
  w.Call("CarNumberIncrease");
  w.Call("CarNumberIncrease");
  w.LoadScene("Menu_Manager");
  // The first frame after loading sets carNumber back to 1. Without it bus 3, reached by the two
  // arrows, would still be the number in force.
  w.Frames(1);
  w.Enter();
  EXPECT_EQ(w.ShownBus(), 1);
}

// Paint K of the shown bus goes onto that bus's shared material only; bus 1's seats follow.
TEST(ShowroomPaint, EachButtonPaintsTheShownBus) {
  struct Case {
    int bus;
    int button;
    std::vector<std::string> bodies;  // Bus1Body, Bus2Body, Bus3Body after the button
    std::string seats;
  };
  // The expected textures cover all three buses, not just the painted one. Bus 1 and its seats
  // have paint 1 from the menu's start, and an empty string means that nothing has painted that
  // body. In {2, 4}, for example, bus 2 gets bus2_paint4.png while bus 1 and the seats keep paint
  // 1.
  const std::vector<Case> cases{
      {1, 3, {"bus1_paint3.png", "", ""}, "seats_paint3.png"},
      {1, 4, {"bus1_paint4.png", "", ""}, "seats_paint4.png"},
      {2, 1, {"bus1_paint1.png", "bus2_paint1.png", ""}, "seats_paint1.png"},
      {2, 4, {"bus1_paint1.png", "bus2_paint4.png", ""}, "seats_paint1.png"},
      {3, 2, {"bus1_paint1.png", "", "bus3_paint2.png"}, "seats_paint1.png"},
      {3, 4, {"bus1_paint1.png", "", "bus3_paint4.png"}, "seats_paint1.png"},
  };
  for (const Case& c : cases) {
    ShowroomWorld w;
    w.Enter();
    // SelectCar isn't called here: the texture buttons go by the number and not by the model on
    // show.
    Menu_Manager::carNumber = c.bus;
    w.Call("Texture" + std::to_string(c.button) + "_Button");
    const std::string what = "bus " + std::to_string(c.bus) + " button " + std::to_string(c.button);
    for (int b = 0; b < 3; ++b) {
      EXPECT_EQ(engine::MaterialLibrary::Get("Bus" + std::to_string(b + 1) + "Body").mainTexture,
                c.bodies[b])
          << what;
    }
    EXPECT_EQ(engine::MaterialLibrary::Get("Bus1Seats").mainTexture, c.seats) << what;
    EXPECT_THAT(Journal::Get().Take(), testing::IsEmpty()) << "no tap";
  }
}

TEST(ShowroomPaint, TheMenuResetsOnlyBus1sPaint) {
  ShowroomWorld w;
  w.Enter();
  w.Call("Texture2_Button");
  Menu_Manager::carNumber = 2;
  w.Call("Texture3_Button");
  // No frame is run after this, so the paint of bus 1 must be reset while the scene loads. The
  // materials themselves outlive the scene, which is why bus 2 still has paint 3 afterwards.
  w.LoadScene("Menu_Manager");
  EXPECT_EQ(engine::MaterialLibrary::Get("Bus1Body").mainTexture, "bus1_paint1.png");
  EXPECT_EQ(engine::MaterialLibrary::Get("Bus1Seats").mainTexture, "seats_paint1.png");
  EXPECT_EQ(engine::MaterialLibrary::Get("Bus2Body").mainTexture, "bus2_paint3.png");
}

}  // namespace
}  // namespace menu_test
