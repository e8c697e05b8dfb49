/*
 * Builds a test car with a customizer and its managers and follows a loadout from stored text to
 * the car and back. At the start the customizer reads the loadout stored under the car's name and
 * the managers apply their parts; later a manager's setter changes the car, writes the loadout and
 * stores it. Stored text must therefore be in place before the car is built. Tests compare three
 * places that have to agree: the car's components, the live loadout and the stored text. The last
 * tests send the same state through a network stream, where a packet is taken whole or not at all.
 */
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/json.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/decal_projector.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/resources.h"
#include "platform/storage/prefs.h"
#include "test_car.h"
#include "vehicle/customization/customizer.h"
#include "vehicle/customization/managers.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/drivetrain/differential.h"
#include "vehicle/drivetrain/engine.h"
#include "vehicle/effects/lights.h"
#include "vehicle/effects/particles.h"
#include "vehicle/handling/stability.h"
#include "vehicle/settings/changable_wheels.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

using testing::ElementsAre;

// Shared by the customizer and by SaveLoadout; under another name the car would start without the
// loadout that a test has stored for it.
constexpr const char* kSaveName = "Test Car";
const Color kStock = Color::Hex(0x3366cc);

/// A wheel as a box: as tall and long as its diameter.
Mesh WheelBox(float radius) {
    Mesh mesh;
    // Two opposite corners are enough, because only the box around the mesh is used: a radius of
    // 0.36 gives one 0.72 m tall and long.
    for (const Vec3& corner : {Vec3{-0.1f, -radius, -radius}, Vec3{0.1f, radius, radius}})
        mesh.positions.push_back(corner);
    // A triangle without area, since nothing here looks at the surface.
    mesh.SubMesh(0) = {0, 1, 0};
    mesh.Changed();
    return mesh;
}

// The mesh and the material are made anew whenever the template is instantiated, so no two wheels
// share them.
Template WheelTemplate(std::string name, float radius) {
    return Template(std::move(name), [radius](Object& root) {
        root.AddChild("Model").Add<MeshRenderer>(std::make_shared<Mesh>(WheelBox(radius)),
                                                 std::make_shared<Material>(Material::Shader::Lit));
    });
}

// Each call makes a new material, and refs compare by identity, so a test that expects one of
// these means that very object and not one of the same name.
MaterialRef Named(std::string name) {
    return std::make_shared<Material>(Material::Shader::Transparent, kWhite, std::move(name));
}

/// The test car with a customizer and all eight managers, as a template would build them: a painted body with a trim
/// slot, two spoilers and two sirens, four decal slots and a neon, lamps and smoke, and two wheels on offer.
struct CustomizedCar {
    // The same ref goes on the body's first slot and to the painter as its paintMaterial, which
    // ties the painter to that slot. The rim starts black, so that a painted rim can be told from
    // an untouched one.
    MaterialRef paint = [] {
        auto material = std::make_shared<Material>(Material::Shader::CarPaint, kStock, "Paint");
        material->SetColor(QVX_VehicleUpgrade_Paint::kRimColor, kBlack);
        return MaterialRef(material);
    }();
    // Shared by the body's second slot and both spoilers, so a change to the shared material
    // itself, and not to a renderer's own copy, would show in all three.
    MaterialRef trim = std::make_shared<Material>(Material::Shader::Lit, kGray, "Trim");
    std::vector<MaterialRef> decals{Named("Stripes"), Named("Number"), Named("Flames")};
    std::vector<MaterialRef> neons{Named("Cyan"), Named("Magenta")};

    QVX_CarController* car = nullptr;

    // With run false the car is built but no time passes, so a test can act before the managers
    // have initialized. The extra builder runs after Build and can therefore add to or alter what
    // Build made.
    explicit CustomizedCar(TestApp& app, bool run = true, const std::function<void(Object&)>& more = {}) {
        // Registered before the car is instantiated, so that the wheel manager finds the list when
        // it looks for it. Index 0 is the 0.30 m wheel and index 1 the 0.36 m one.
        Resources::Register("QVX_ChangableWheels", [] {
            return QVX_ChangableWheels{{{WheelTemplate("Small", 0.30f)}, {WheelTemplate("Large", 0.36f)}}};
        });
        Object& root = TestCar().Instantiate({{0, 0.45f, 0}, kIdentity}, nullptr, [&](Object& built) {
            Build(built);
            if (more) more(built);
        });
        // Kept as a plain pointer: the car lives in the app's world, so the rig must not be used
        // after that app is gone.
        car = root.Get<QVX_CarController>();
        if (run) app.Run(0.2f);
    }

    void Build(Object& root) {
        auto body = std::make_shared<Mesh>(WheelBox(1));
        // A second sub-mesh gives the body a second material slot, which painting must leave
        // alone.
        body->SubMesh(1) = {0, 1, 0};
        root.AddChild("Body").Add<MeshRenderer>(body, std::vector<MaterialRef>{paint, trim});
        // Wheels on inactive objects are collected too. Their stock model has a radius of 0.34 m,
        // the size to which restored colliders have to return.
        for (QVX_WheelCollider* wheel : root.GetAllInChildren<QVX_WheelCollider>(Inactive::Include)) {
            wheel->wheelModel->Add<MeshRenderer>(std::make_shared<Mesh>(WheelBox(0.34f)),
                                                 std::make_shared<Material>(Material::Shader::Lit));
        }
        Object& lights = root.AddChild("Lights");
        lights.Add<QVX_Lights>();
        // The brake lamp is there for contrast: a change of headlight colour must pass it by.
        for (const auto type : {QVX_Light::LightType::Headlight_LowBeam, QVX_Light::LightType::Brakelight}) {
            Object& lamp = lights.AddChild("Lamp");
            lamp.Add<Light>();
            lamp.Add<QVX_Light>().lightType = type;
        }
        Object& particles = root.AddChild("Particles");
        particles.Add<QVX_Particles>();

        // Each manager sits on a child object of its own, so a test can destroy one and leave the
        // customizer and the others in place.
        Object& holder = root.AddChild("Customizer");
        QVX_Customizer& customizer = holder.Add<QVX_Customizer>();
        // Set while the car is still being built, because the customizer loads from this name when
        // it starts.
        customizer.saveFileName = kSaveName;
        Object& painting = holder.AddChild("Paint");
        painting.Add<QVX_VehicleUpgrade_PaintManager>();
        QVX_VehicleUpgrade_Paint& painter = painting.AddChild("Painter").Add<QVX_VehicleUpgrade_Paint>();
        painter.paintMaterial = paint;
        painter.id = std::string(MaterialProperty::kColor);
        holder.AddChild("Wheels").Add<QVX_VehicleUpgrade_WheelManager>();
        holder.AddChild("Upgrades").Add<QVX_VehicleUpgrade_UpgradeManager>();
        Object& spoilers = holder.AddChild("Spoilers");
        spoilers.Add<QVX_VehicleUpgrade_SpoilerManager>();
        for (const char* name : {"Lip", "Wing"}) {
            Object& part = spoilers.AddChild(name);
            part.Add<MeshRenderer>(body, std::vector<MaterialRef>{trim});
            QVX_VehicleUpgrade_Spoiler& spoiler = part.Add<QVX_VehicleUpgrade_Spoiler>();
            spoiler.SetDefaults();
            // The index is the material slot to paint and the id the property to set. Both are
            // written after SetDefaults, so these values stand whatever that call chose.
            spoiler.index = 0;
            spoiler.id = std::string(MaterialProperty::kColor);
        }
        Object& sirens = holder.AddChild("Sirens");
        sirens.Add<QVX_VehicleUpgrade_SirenManager>();
        sirens.AddChild("Bar").Add<QVX_VehicleUpgrade_Siren>();
        sirens.AddChild("Beacon").Add<QVX_VehicleUpgrade_Siren>();
        holder.AddChild("Setup").Add<QVX_VehicleUpgrade_CustomizationManager>();
        Object& decalHolder = holder.AddChild("Decals");
        QVX_VehicleUpgrade_DecalManager& decalManager = decalHolder.Add<QVX_VehicleUpgrade_DecalManager>();
        decalManager.decals = decals;
        decalManager.decal_Null = Named("None");
        // Walks over the addresses of the manager's four slot members, so that each gets a decal
        // object of its own and none is left null.
        for (Ref<QVX_VehicleUpgrade_Decal>* slot :
             {&decalManager.decalFront, &decalManager.decalBack, &decalManager.decalLeft, &decalManager.decalRight}) {
            Object& part = decalHolder.AddChild("Slot");
            *slot = part.Add<QVX_VehicleUpgrade_Decal>();
            // The projector is on a child of the slot, whereas the neon further down has it on its
            // own object; the components have to find it in either place.
            part.AddChild("Projector").Add<DecalProjector>();
        }
        Object& neonHolder = holder.AddChild("Neon");
        QVX_VehicleUpgrade_NeonManager& neonManager = neonHolder.Add<QVX_VehicleUpgrade_NeonManager>();
        Object& neon = neonHolder.AddChild("Glow");
        neon.Add<QVX_VehicleUpgrade_Neon>();
        neon.Add<DecalProjector>();
        // Starts dark, so a neon that is lit later was lit by its manager.
        neon.SetActive(false);
        neonManager.neons = neons;
        neonManager.neon_Null = Named("Off");
    }

    // These accessors dereference without a check, so they need a customizer on the car and the
    // manager in question still alive. A test that destroys a manager must not ask for it again.
    QVX_Customizer& Customizer() { return *car->Customizer(); }
    QVX_VehicleUpgrade_PaintManager& Paint() { return *Customizer().PaintManager(); }
    QVX_VehicleUpgrade_WheelManager& Wheels() { return *Customizer().WheelManager(); }
    QVX_VehicleUpgrade_UpgradeManager& Upgrades() { return *Customizer().UpgradeManager(); }
    QVX_VehicleUpgrade_SpoilerManager& Spoilers() { return *Customizer().SpoilerManager(); }
    QVX_VehicleUpgrade_SirenManager& Sirens() { return *Customizer().SirenManager(); }
    QVX_VehicleUpgrade_CustomizationManager& Setup() { return *Customizer().CustomizationManager(); }
    QVX_VehicleUpgrade_DecalManager& Decals() { return *Customizer().DecalManager(); }
    QVX_VehicleUpgrade_NeonManager& Neon() { return *Customizer().NeonManager(); }
    // A reference to the live loadout, so what a test holds shows later changes. Delete starts a
    // fresh loadout, so after it the accessor should be called again.
    QVX_CustomizationLoadout& Loadout() { return Customizer().GetLoadout(); }

    // Reads what the renderer shows. After painting that is a material of the renderer's own, so
    // looking at the paint member instead would still give the stock colour.
    Color BodyColor() const {
        return car->object.FindChild("Body")->Get<MeshRenderer>()->MaterialFor(0)->GetColor("Color");
    }
    Color TrimColor() const {
        return car->object.FindChild("Body")->Get<MeshRenderer>()->MaterialFor(1)->GetColor("Color");
    }
    /// The loadout as it is stored.
    std::optional<QVX_CustomizationLoadout> Stored() const {
        // Empty both when nothing is stored and when the text is refused, so a test asserts on the
        // result before it relies on a field.
        if (!Prefs::Has(kSaveName)) return {};
        return QVX_CustomizationLoadout::Parse(Prefs::GetString(kSaveName));
    }
    // The physics collider behind the car's own wheel component. Radius, spring and travel are
    // read here, while camber is kept on the component.
    WheelCollider& Physics(QVX_WheelCollider* wheel) { return *wheel->WheelCollider(); }
};

/// Stores a loadout for the test car, as an earlier run would have.
void SaveLoadout(const std::function<void(QVX_CustomizationLoadout&)>& change) {
    // Starts from the defaults, so only what the caller changes differs from a new record. Call it
    // before the car is built; afterwards the customizer has already read the store.
    QVX_CustomizationLoadout loadout;
    change(loadout);
    Prefs::SetString(kSaveName, loadout.ToJson());
}

// The saved loadout

TEST(CustomizationLoadout, IsWrittenWithTheFieldNamesInDeclarationOrderAndReadBackEqual) {
    QVX_CustomizationLoadout loadout;
    loadout.paint = {0.5f, 0.25f, 1, 1};
    loadout.spoiler = 2;
    loadout.engineLevel = 4;
    loadout.decalIndexRight = 1;
    loadout.customizationData->cambersRear = -2.5f;
    loadout.customizationData->ABS = true;
    loadout.customizationData->wheelSmokeColor = {1, 0, 0, 0.35f};
    const std::string text = loadout.ToJson();

    const Json json = Json::parse(text);
    // The order can be checked only because Json keeps keys as they were written; the plain
    // nlohmann type sorts them by name.
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    EXPECT_THAT(keys, ElementsAre("paint", "spoiler", "siren", "wheel", "engineLevel", "handlingLevel", "brakeLevel",
                                  "speedLevel", "decalIndexFront", "decalIndexBack", "decalIndexLeft",
                                  "decalIndexRight", "neonIndex", "customizationData"));
    std::vector<std::string> setupKeys;
    for (const auto& [key, value] : json["customizationData"].items()) setupKeys.push_back(key);
    EXPECT_THAT(
        setupKeys,
        ElementsAre("initialized", "suspensionDistanceFront", "suspensionDistanceRear", "suspensionSpringForceFront",
                    "suspensionSpringForceRear", "suspensionDamperFront", "suspensionDamperRear",
                    "suspensionTargetFront", "suspensionTargetRear", "cambersFront", "cambersRear",
                    "gearShiftingThreshold", "clutchThreshold", "counterSteering", "steeringLimiter", "ABS", "ESP",
                    "TCS", "SH", "NOS", "revLimiter", "automaticTransmission", "headlightColor", "wheelSmokeColor"));
    // Whole numbers in a colour keep their ".0", so a channel is still written as a float, while
    // the indices are written as integers.
    EXPECT_EQ(json["paint"].dump(), R"({"r":0.5,"g":0.25,"b":1.0,"a":1.0})");
    EXPECT_TRUE(json["spoiler"].is_number_integer());
    // A float of 0.2 widened to double would print as 0.20000000298023224, so the writer has to
    // give the shortest text that stands for the float.
    EXPECT_EQ(json["customizationData"]["suspensionDistanceFront"].dump(), "0.2");
    EXPECT_EQ(text.find(' '), std::string::npos) << "compact";

    const std::optional<QVX_CustomizationLoadout> read = QVX_CustomizationLoadout::Parse(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ToJson(), text);
    EXPECT_EQ(*read->customizationData, *loadout.customizationData);
    EXPECT_NE(read->customizationData, loadout.customizationData) << "a record of its own";
}

TEST(CustomizationLoadout, KeepsDefaultsForMissingKeysAndIgnoresOthers) {
    const std::optional<QVX_CustomizationLoadout> read =
        QVX_CustomizationLoadout::Parse(R"({"wheel":3,"horn":"loud","customizationData":{"TCS":true}})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->wheel, 3);
    // -1 stands for no choice, since 0 is already the first entry of a list.
    EXPECT_EQ(read->spoiler, -1);
    EXPECT_EQ(read->paint, kNoPaint);
    // The setup record holds one key here, and the rest of it keeps its defaults just as the outer
    // record does.
    EXPECT_TRUE(read->customizationData->TCS);
    EXPECT_FLOAT_EQ(read->customizationData->suspensionSpringForceFront, 55000);
}

TEST(CustomizationLoadout, RefusesTextOfTheWrongShapeTypeOrAnImpossibleSuspension) {
    // Some rows fail only on closer checks. 1.5 is a number but no index, 9999999999 is above the
    // 32-bit limit of 2147483647, and 1 is no boolean. 1e39 is a valid double but more than a
    // float can hold, about 3.4e38, so the range has to be checked before narrowing. A target
    // position must lie between 0 and 1, and travel, spring and damper have lower limits.
    for (const char* text : {
             "not json",
             "[1, 2]",
             R"({"spoiler":"2"})",
             R"({"spoiler":1.5})",
             R"({"wheel":9999999999})",
             R"({"paint":[1, 0, 0, 1]})",
             R"({"paint":{"r":"red"}})",
             R"({"customizationData":{"ABS":1}})",
             R"({"customizationData":[]})",
             R"({"customizationData":{"cambersFront":1e39}})",
             R"({"customizationData":{"headlightColor":{"g":-1e39}}})",
             R"({"customizationData":{"suspensionDistanceFront":-0.1}})",
             R"({"customizationData":{"suspensionDistanceRear":0}})",
             R"({"customizationData":{"suspensionTargetFront":1.5}})",
             R"({"customizationData":{"suspensionSpringForceRear":0}})",
             R"({"customizationData":{"suspensionDamperFront":-5}})",
         }) {
        EXPECT_FALSE(QVX_CustomizationLoadout::Parse(text)) << text;
    }
}

TEST(Customizer, KeepsItsLoadoutWhenTheStoredOneIsRefused) {
    TestApp app;
    TestWorld world;
    SaveLoadout([](QVX_CustomizationLoadout& loadout) { loadout.spoiler = 1; });
    CustomizedCar rig(app);
    ASSERT_EQ(rig.Loadout().spoiler, 1);
    // The spoiler in this text is valid and only the target is not. If the fields were taken one
    // by one, the spoiler would become 0 before the fault was met.
    Prefs::SetString(kSaveName, R"({"spoiler":0,"customizationData":{"suspensionTargetRear":-3}})");
    rig.Customizer().Load();
    EXPECT_EQ(rig.Loadout().spoiler, 1);
    EXPECT_TRUE(app.Logged("unreadable"));
}

TEST(Customizer, StartsAFreshCarStockAndStoresItsOwnSetup) {
    TestApp app;
    TestWorld world;
    CustomizedCar rig(app);
    QVX_CustomizationLoadout& loadout = rig.Loadout();
    EXPECT_EQ(loadout.paint, kNoPaint);
    EXPECT_EQ(rig.BodyColor(), kStock);
    EXPECT_EQ(rig.Wheels().wheelIndex, -1);
    EXPECT_EQ(rig.Upgrades().EngineLevel(), 0);
    for (const auto& spoiler : rig.Spoilers().spoilers) EXPECT_FALSE(spoiler->object.IsActiveSelf());
    EXPECT_FALSE(rig.Neon().Neon().object.IsActiveSelf());

    // The setup is the car's own, not the record's defaults, and it was stored.
    const QVX_CustomizationData& setup = *loadout.customizationData;
    EXPECT_TRUE(setup.initialized);
    EXPECT_EQ(rig.Setup().customizationData, loadout.customizationData) << "one record, shared";
    // The record's own default is 55000, so 50000 can only have been read from the car's springs.
    EXPECT_FLOAT_EQ(setup.suspensionSpringForceFront, 50000);
    EXPECT_FLOAT_EQ(setup.suspensionDamperRear, 3500);
    ASSERT_TRUE(rig.Stored());
    EXPECT_TRUE(rig.Stored()->customizationData->initialized);
}

TEST(Customizer, DeleteForgetsTheStoredLoadoutAndPutsEveryManagerBackToStock) {
    TestApp app;
    TestWorld world;
    SaveLoadout([](QVX_CustomizationLoadout& loadout) {
        loadout.paint = kRed;
        loadout.spoiler = 0;
        loadout.siren = 1;
        loadout.wheel = 1;
        loadout.engineLevel = 5;
        loadout.decalIndexFront = 2;
        loadout.neonIndex = 0;
        // Marked as a setup that was captured before, so the stored camber is applied and not
        // replaced by the car's own values.
        loadout.customizationData->initialized = true;
        loadout.customizationData->cambersFront = -3;
    });
    CustomizedCar rig(app);
    ASSERT_EQ(rig.BodyColor(), kRed);
    // The engine already runs at level 5, so its torque is no longer stock; the value captured
    // before the upgrade is the one to compare with.
    const float stockTorque = rig.Upgrades().Engine().defEngine;
    rig.Customizer().Delete();
    EXPECT_EQ(rig.BodyColor(), kStock);
    EXPECT_EQ(rig.Wheels().wheelIndex, -1);
    // Delete has to undo the car itself and not just the indices, so torque, colour and camber are
    // read from the components.
    EXPECT_FLOAT_EQ(rig.car->Engine()->maximumTorqueAsNM, stockTorque);
    EXPECT_EQ(rig.Spoilers().spoilerIndex, -1);
    EXPECT_EQ(rig.Sirens().sirenIndex, -1);
    EXPECT_EQ(rig.Decals().index_decalFront, -1);
    EXPECT_EQ(rig.Neon().index, -1);
    EXPECT_FLOAT_EQ(rig.car->FrontAxle()->leftWheelCollider->camber, 0);
    // The setup's restore saves through its setters: the store holds the fresh loadout with the stock setup.
    ASSERT_TRUE(rig.Stored());
    EXPECT_EQ(rig.Stored()->paint, kNoPaint);
    EXPECT_FLOAT_EQ(rig.Stored()->customizationData->cambersFront, 0);
}

TEST(Customizer, AnIndexOutsideItsListSelectsNothing) {
    TestApp app;
    TestWorld world;
    // There are two spoilers, sirens, wheels and neons and three decals, so 3 is one past the end
    // of the decals. -4 is below the -1 that stands for none and must come out as -1 too.
    SaveLoadout([](QVX_CustomizationLoadout& loadout) {
        loadout.spoiler = 7;
        loadout.siren = -4;
        loadout.wheel = 20;
        loadout.decalIndexLeft = 3;
        loadout.neonIndex = 12;
    });
    CustomizedCar rig(app);
    EXPECT_EQ(rig.Spoilers().spoilerIndex, -1);
    EXPECT_EQ(rig.Sirens().sirenIndex, -1);
    EXPECT_EQ(rig.Wheels().wheelIndex, -1);
    EXPECT_EQ(rig.Decals().index_decalLeft, -1);
    EXPECT_EQ(rig.Neon().index, -1);
    for (const auto& spoiler : rig.Spoilers().spoilers) EXPECT_FALSE(spoiler->object.IsActiveSelf());
    EXPECT_FALSE(rig.Decals().decalLeft->object.IsActiveSelf());
    EXPECT_FALSE(rig.Neon().Neon().object.IsActiveSelf());
}

// Paint

TEST(PaintManager, PaintsOnlyTheBodyMaterialWithItsRimAboveAndTheShownSpoilerWithIt) {
    TestApp app;
    TestWorld world;
    CustomizedCar rig(app);
    // The spoiler is shown first, because the paint goes to the one that is on the car at that
    // moment.
    rig.Spoilers().Upgrade(1);
    rig.Paint().Paint(kRed);
    EXPECT_EQ(rig.BodyColor(), kRed);
    EXPECT_EQ(rig.TrimColor(), kGray) << "the renderer's other slot stays";
    EXPECT_EQ(rig.paint->GetColor("Color"), kStock) << "the shared material keeps the stock colour";
    const Material& own = *rig.car->object.FindChild("Body")->Get<MeshRenderer>()->MaterialFor(0);
    // The rim is the paint plus 0.35 in every channel, alpha included, and isn't clamped: red (1,
    // 0, 0, 1) becomes (1.35, 0.35, 0.35, 1.35).
    EXPECT_EQ(own.GetColor(QVX_VehicleUpgrade_Paint::kRimColor), (Color{1.35f, 0.35f, 0.35f, 1.35f}));
    EXPECT_EQ(rig.Spoilers().spoilers[1]->bodyRenderer->MaterialFor(0)->GetColor("Color"), kRed);
    EXPECT_EQ(rig.Stored()->paint, kRed);

    rig.Paint().Paint({1, 1, 1, 1});
    EXPECT_EQ(rig.BodyColor(), kWhite) << "white is a colour; only a clear white means none";
}

TEST(PaintManager, RestoresTheStockColourEvenBeforeItHasRecordedIt) {
    TestApp app;
    TestWorld world;
    CustomizedCar rig(app, false);
    // A preview painted before the first initialization.
    rig.Paint().GetAllPainters();
    rig.Paint().PaintWithoutSave(kGreen);
    ASSERT_EQ(rig.BodyColor(), kGreen);
    app.Run(0.2f);
    // The body shows green when the manager initializes. Had it recorded the shown colour as
    // stock, green would have stayed; the shared material still holds the right one.
    EXPECT_EQ(rig.BodyColor(), kStock);
}

TEST(SpoilerManager, ShowsOneAtATimeAndKeepsItsOwnColourWhileNoPaintIsChosen) {
    TestApp app;
    TestWorld world;
    CustomizedCar rig(app);
    rig.Spoilers().Upgrade(0);
    rig.Spoilers().Upgrade(1);
    EXPECT_FALSE(rig.Spoilers().spoilers[0]->object.IsActiveSelf());
    EXPECT_TRUE(rig.Spoilers().spoilers[1]->object.IsActiveSelf());
    // The loadout has no paint, so the wing keeps the grey of its trim material and is not given
    // the body's stock blue.
    EXPECT_EQ(rig.Spoilers().spoilers[1]->bodyRenderer->MaterialFor(0)->GetColor("Color"), kGray);
    EXPECT_EQ(rig.Stored()->spoiler, 1);
    rig.Sirens().Upgrade(1);
    EXPECT_EQ(rig.Stored()->siren, 1);
    // Of two sirens none has index 5. The request hides the one that is shown and clears the
    // index, unlike the wheel manager, which keeps the last choice.
    rig.Sirens().Upgrade(5);
    EXPECT_EQ(rig.Sirens().sirenIndex, -1);
    EXPECT_FALSE(rig.Sirens().sirens[1]->object.IsActiveSelf());
}

// Wheels

TEST(WheelManager, PutsTheChosenWheelOnEveryModelMirroredOnTheRightAndSizesTheColliders) {
    TestApp app;
    TestWorld world;
    CustomizedCar rig(app);
    // Two choices in a row, because the second has to hide the wheel that the first put on.
    rig.Wheels().UpdateWheel(0);
    rig.Wheels().UpdateWheel(1);
    for (const Ref<QVX_WheelCollider>& wheel : rig.car->AllWheelColliders()) {
        std::vector<Object*> shown;
        int hidden = 0;
        // Counts hidden children as well as shown ones, as replaced wheels stay below the model.
        // Both arms of the conditional have to be void, hence the cast.
        for (Object* child : wheel->wheelModel->Children())
            child->IsActiveSelf() ? shown.push_back(child) : void(++hidden);
        // Asserted, not expected, because the next checks read the first shown wheel.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(hidden, 3) << "the stock wheel, its copy that the start put on, and the first choice";
        // A positive x is the right side of the car, where a scale of -1 turns the wheel's outer
        // face outwards.
        EXPECT_EQ(shown[0]->LocalScale().x, wheel->object.LocalPosition().x > 0 ? -1 : 1);
        // The radius follows from the new model's box, half of its 0.72 m height, and is set on
        // the physics collider too, so the car rides on the wheel it shows.
        EXPECT_FLOAT_EQ(rig.Physics(wheel).radius, 0.36f);
    }
    EXPECT_EQ(rig.Stored()->wheel, 1);

    const std::string saved = Prefs::GetString(kSaveName);
    rig.Wheels().UpdateWheel(-1);
    EXPECT_EQ(Prefs::GetString(kSaveName), saved) << "-1 changes and saves nothing";
    EXPECT_FLOAT_EQ(rig.Physics(rig.car->AllWheelColliders().front()).radius, 0.36f);

    // Enabled again, the car shows its stock wheels again without another copy of them.
    const std::size_t copies = rig.car->AllWheelColliders().front()->wheelModel->Children().size();
    rig.Wheels().Restore();
    // The second call finds the stock wheels already on; a Restore that added a copy each time
    // would make the child count grow.
    rig.Wheels().Restore();
    EXPECT_EQ(rig.car->AllWheelColliders().front()->wheelModel->Children().size(), copies);
    EXPECT_EQ(rig.Wheels().wheelIndex, -1) << "the stock wheels are no entry of the list";
    for (const Ref<QVX_WheelCollider>& wheel : rig.car->AllWheelColliders())
        EXPECT_FLOAT_EQ(rig.Physics(wheel).radius, 0.34f);
}

TEST(WheelManager, ReportsAnIndexThatTheListDoesNotHave) {
    TestApp app;
    TestWorld world;
    CustomizedCar rig(app);
    rig.Wheels().UpdateWheel(1);
    // The list has two wheels, so 2 is the first index past its end.
    rig.Wheels().UpdateWheel(2);
    EXPECT_TRUE(app.Logged("QVX_ChangableWheels doesn't have that wheelIndex numbered 2"));
    EXPECT_EQ(rig.Wheels().wheelIndex, 1) << "the wheels on the car are still the chosen ones";
    // Restoring must work from the stock wheels even when the last request failed.
    rig.Wheels().Restore();
    EXPECT_FLOAT_EQ(rig.Physics(rig.car->AllWheelColliders().front()).radius, 0.34f);
}

// Upgrades

TEST(UpgradeManager, RaisesEachPathInFifthsUpToTheTopLevel) {
    TestApp app;
    TestWorld world;
    CustomizedCar rig(app);
    QVX_Engine& engine = *rig.car->Engine();
    QVX_VehicleUpgrade_UpgradeManager& upgrades = rig.Upgrades();
    const float stock = engine.maximumTorqueAsNM;
    for (int level = 1; level <= 5; ++level) {
        upgrades.UpgradeEngine();
        // A level adds 4 % of stock, not of the level before: level 3 gives 1.12 times stock and
        // level 5 gives 1.2. Compounding would reach about 1.217.
        EXPECT_NEAR(engine.maximumTorqueAsNM, stock * (1 + 0.04f * level), 1e-3f);
        EXPECT_EQ(rig.Stored()->engineLevel, level);
    }
    const std::string saved = Prefs::GetString(kSaveName);
    upgrades.UpgradeEngine();
    EXPECT_NEAR(engine.maximumTorqueAsNM, 1.2f * stock, 1e-3f);
    EXPECT_EQ(Prefs::GetString(kSaveName), saved) << "a sixth level is neither applied nor saved";

    QVX_Differential& differential = *rig.car->Differential();
    differential.finalDriveRatio = 3.5f;
    // With defRatio at -1 the next upgrade takes the ratio in place, 3.5, as stock. Speed goes the
    // other way from the other paths: the top level lowers the ratio by 8 %, 3.5 * 0.92 = 3.22,
    // for a longer gear.
    upgrades.Speed().defRatio = -1;
    upgrades.UpgradeSpeedWithoutSave(5);
    EXPECT_NEAR(differential.finalDriveRatio, 3.22f, 1e-4f);
    // Level 6 is refused as a whole and not cut down to 5; the ratio stays as it was.
    upgrades.UpgradeSpeedWithoutSave(6);
    EXPECT_NEAR(differential.finalDriveRatio, 3.22f, 1e-4f);

    QVX_Stability& stability = *rig.car->Stability();
    const float traction = stability.tractionHelperStrength;
    for (int i = 0; i < 5; ++i) upgrades.UpgradeHandling();
    EXPECT_NEAR(stability.tractionHelperStrength, 1.2f * traction, 1e-5f);
}

TEST(UpgradeManager, RaisesEveryAxlesBrakesFromItsOwnStockSoTheBalanceStays) {
    TestApp app;
    TestWorld world;
    CustomizedCar rig(app);
    for (int i = 0; i < 5; ++i) rig.Upgrades().UpgradeBrake();
    // 3000 becomes 3600 and 1800 becomes 2160, still 5 to 3 from front to rear. One stock value
    // for both axles would shift the balance to one end.
    EXPECT_NEAR(rig.car->FrontAxle()->maxBrakeTorque, 1.2f * 3000, 0.01f);
    EXPECT_NEAR(rig.car->RearAxle()->maxBrakeTorque, 1.2f * 1800, 0.01f);
    rig.Upgrades().Restore();
    EXPECT_FLOAT_EQ(rig.car->FrontAxle()->maxBrakeTorque, 3000);
    EXPECT_FLOAT_EQ(rig.car->RearAxle()->maxBrakeTorque, 1800);
}

TEST(UpgradeManager, RestoresTheStockCapturedFirstAndIgnoresASavedLevelAboveTheTop) {
    TestApp app;
    TestWorld world;
    SaveLoadout([](QVX_CustomizationLoadout& loadout) {
        // 7 is over the top level of 5. It must not be cut to 5 either, which is why the level
        // reads 0 below, while the valid handling level from the same loadout is kept.
        loadout.engineLevel = 7;
        loadout.handlingLevel = 2;
    });
    CustomizedCar rig(app);
    EXPECT_EQ(rig.Upgrades().EngineLevel(), 0) << "a level above the top is ignored";
    EXPECT_EQ(rig.Upgrades().HandlingLevel(), 2);
    QVX_Engine& engine = *rig.car->Engine();
    // Stock, because the refused level left the engine alone.
    const float stock = engine.maximumTorqueAsNM;
    rig.Upgrades().UpgradeEngine();
    // A change from outside after the stock was captured. Restore must go back to the first
    // captured value and neither keep 999 nor treat it as stock.
    engine.maximumTorqueAsNM = 999;
    rig.Upgrades().Restore();
    EXPECT_FLOAT_EQ(engine.maximumTorqueAsNM, stock);
    EXPECT_EQ(rig.Upgrades().EngineLevel(), 0);
}

TEST(UpgradeManager, APathWithoutItsTargetLogsAndStops) {
    TestApp app;
    TestWorld world;
    CustomizedCar rig(app);
    // Destroyed at once, so the upgrade meets a missing engine in the next frame; it logs and
    // disables itself while the manager stays.
    rig.car->Engine()->object.DestroyNow();
    app.RunFrames();
    EXPECT_TRUE(app.Logged("Engine couldn't found in the vehicle."));
    EXPECT_FALSE(rig.Upgrades().Engine().IsEnabled());
}

// Decals and neon

TEST(DecalManager, ShowsAMaterialInOneSlotAndSavesItsIndexThere) {
    TestApp app;
    TestWorld world;
    CustomizedCar rig(app);
    QVX_VehicleUpgrade_DecalManager& decals = rig.Decals();
    decals.Upgrade(QVX_VehicleUpgrade_DecalManager::kFront, rig.decals[0]);
    decals.Upgrade(QVX_VehicleUpgrade_DecalManager::kLeft, rig.decals[2]);
    EXPECT_TRUE(decals.decalLeft->object.IsActiveSelf());
    EXPECT_EQ(decals.decalLeft->decalRenderer->material, rig.decals[2]);
    EXPECT_FALSE(decals.decalRight->object.IsActiveSelf());
    const std::optional<QVX_CustomizationLoadout> stored = rig.Stored();
    EXPECT_EQ(stored->decalIndexFront, 0);
    // The saved index is the material's place in the manager's list, here the third, and it goes
    // to the field of the slot that was changed.
    EXPECT_EQ(stored->decalIndexLeft, 2);
    EXPECT_EQ(stored->decalIndexBack, -1);

    const std::string saved = Prefs::GetString(kSaveName);
    // 4 names no slot, so the call changes nothing and the stored text stays the same to the last
    // character.
    decals.Upgrade(4, rig.decals[1]);
    EXPECT_EQ(Prefs::GetString(kSaveName), saved);

    // A material that the list doesn't hold shows, but is saved as none.
    const MaterialRef stranger = Named("Stranger");
    decals.Upgrade(QVX_VehicleUpgrade_DecalManager::kBack, stranger);
    EXPECT_EQ(decals.decalBack->decalRenderer->material, stranger);
    EXPECT_EQ(rig.Stored()->decalIndexBack, -1);

    rig.Customizer().Delete();
    // Delete put a fresh loadout in place. Had the manager kept writing to the old one, the left
    // index would come back as 2 with this save.
    decals.Upgrade(QVX_VehicleUpgrade_DecalManager::kFront, rig.decals[1]);
    EXPECT_EQ(rig.Stored()->decalIndexFront, 1);
    EXPECT_EQ(rig.Stored()->decalIndexLeft, -1);
}

TEST(NeonManager, LightsTheChosenNeonAndRestoresItOff) {
    TestApp app;
    TestWorld world;
    CustomizedCar rig(app);
    rig.Neon().Upgrade(rig.neons[1]);
    QVX_VehicleUpgrade_Neon& neon = rig.Neon().Neon();
    EXPECT_TRUE(neon.object.IsActiveSelf());
    EXPECT_EQ(neon.neonRenderer->material, rig.neons[1]);
    EXPECT_EQ(rig.Stored()->neonIndex, 1);
    // Switches the object off and also puts the null material on it, so the last neon can't show
    // when the object is switched on again.
    rig.Neon().Restore();
    EXPECT_FALSE(neon.object.IsActiveSelf());
    EXPECT_EQ(neon.neonRenderer->material, rig.Neon().neon_Null);
}

// Setup

TEST(SetupManager, GivesEverySmokeSystemTheColourWithAFixedAlpha) {
    TestApp app;
    TestWorld world;
    CustomizedCar rig(app);
    QVX_Particles& particles = *rig.car->Particles();
    ParticleSystem& system = Object::Create("Smoke").Add<ParticleSystem>();
    QVX_WheelSlipParticles& slip = system.object.Add<QVX_WheelSlipParticles>();
    // The car has no wheel particles of its own here, so a hand-made system is entered as the only
    // one in a single group.
    particles.wheelParticles = {{.allWheelParticles = {slip}}};
    rig.Setup().SetSmokeColor({1, 0, 0, 1});
    // Alpha 1 was passed in and 0.35 comes out, both on the system and in the store, so the smoke
    // stays see-through whatever colour is chosen.
    EXPECT_EQ(system.startColor, (Color{1, 0, 0, 0.35f}));
    EXPECT_EQ(rig.Stored()->customizationData->wheelSmokeColor, (Color{1, 0, 0, 0.35f}));

    rig.Setup().SetHeadlightsColor(kBlue);
    for (const Ref<QVX_Light>& light : rig.car->Lights()->lights) {
        const bool head = light->lightType == QVX_Light::LightType::Headlight_LowBeam;
        // Compares both ways at once: a headlight must be blue and any other lamp must not.
        EXPECT_EQ(light->GetLightColor() == kBlue, head);
    }
}

TEST(SetupManager, SpringsNeedBothWheelsOfTheAxleWhileTravelNeedsOnlyOne) {
    TestApp app;
    TestWorld world;
    CustomizedCar rig(app);
    QVX_Axle& front = *rig.car->FrontAxle();
    WheelCollider& left = rig.Physics(front.leftWheelCollider);
    // Leaves the axle with one wheel. The setters look up the wheels on each call, so they meet
    // the null at once.
    front.rightWheelCollider = nullptr;
    // A copy of the values, since the manager's record is shared and would be changed under the
    // comparison.
    const QVX_CustomizationData before = *rig.Setup().customizationData;
    rig.Setup().SetFrontSuspensionsSpringForce(60000);
    // Neither the wheel that is there nor the record changes, so the two can't drift apart.
    EXPECT_FLOAT_EQ(left.suspensionSpring.spring, 50000);
    EXPECT_EQ(*rig.Setup().customizationData, before);
    rig.Setup().SetFrontSuspensionsDistances(0.25f);
    EXPECT_FLOAT_EQ(left.suspensionDistance, 0.25f);
    EXPECT_FLOAT_EQ(rig.Stored()->customizationData->suspensionDistanceFront, 0.25f);
}

TEST(SetupManager, KeepsEveryValueInsideTheCarsLimitsAndRestoresTheStockSetup) {
    TestApp app;
    TestWorld world;
    CustomizedCar rig(app);
    QVX_VehicleUpgrade_CustomizationManager& setup = rig.Setup();
    const QVX_CustomizationData stock = *setup.customizationDataDefault;
    // Narrowed for this car, so the requests fall outside: a travel of 2 ends at 0.3, and a target
    // of -1 ends at 0.3, the lower end.
    setup.limits.suspensionDistance = {0.15f, 0.3f};
    setup.limits.suspensionTarget = {0.3f, 0.7f};
    setup.SetRearSuspensionsDistances(2);
    setup.SetAllSuspensionsTargetPos(-1);
    // NaN compares false with both ends of a range, so a plain clamp would let it through to the
    // wheels; it needs a check of its own.
    setup.SetFrontCambers(std::numeric_limits<float>::quiet_NaN());
    setup.SetRearCambers(-4);
    setup.SetRearSuspensionsSpringDamper(9000);
    QVX_Axle& rear = *rig.car->RearAxle();
    EXPECT_FLOAT_EQ(rig.Physics(rear.rightWheelCollider).suspensionDistance, 0.3f);
    EXPECT_FLOAT_EQ(rig.Physics(rear.leftWheelCollider).suspensionSpring.targetPosition, 0.3f);
    EXPECT_FLOAT_EQ(rig.car->FrontAxle()->leftWheelCollider->camber, 0) << "a number that isn't is ignored";
    EXPECT_FLOAT_EQ(rear.rightWheelCollider->camber, -4);
    EXPECT_FLOAT_EQ(rig.Physics(rear.rightWheelCollider).suspensionSpring.damper, 9000);

    setup.Restore();
    QVX_CustomizationData now{};
    // Reads the setup back from the car's components, so the comparison shows that Restore reached
    // the car as well as the record.
    setup.Capture(now);
    EXPECT_EQ(now, stock);
    EXPECT_EQ(*setup.customizationData, stock);
}

// The stream, read on this client

std::vector<std::uint8_t> Packet(std::vector<Value> values) {
    std::vector<std::uint8_t> bytes;
    // Each value is written with a tag for its type, so the reader can tell a float from an
    // integer. The order of the list is the order in the packet.
    for (const Value& value : values) protocol::Writer(bytes).Tagged(value);
    return bytes;
}

TEST(CustomizationStream, TakesWhatArrivesWholeAndSkipsWhatTheOwnerLacks) {
    TestApp app;
    TestWorld world;
    CustomizedCar rig(app);
    const auto feed = [&](std::vector<Value> values) {
        // Held in a variable because the stream only looks at the bytes; they have to outlive the
        // call that reads them.
        const std::vector<std::uint8_t> bytes = Packet(std::move(values));
        ViewStream in(bytes);
        rig.Customizer().OnAurexSerializeView(in, {});
    };
    QVX_CustomizationLoadout& loadout = rig.Loadout();
    const float camber = loadout.customizationData->cambersFront;
    // Neon and speed absent, no setup manager on the owner's car.
    feed({std::int32_t{-1}, std::int32_t{3}, std::int32_t{2}, std::int32_t{1}, std::int32_t{-1}, -1.f, -1.f, -1.f, -1.f,
          -1.f, -1.f, -1.f, -1.f, -1.f, -1.f});
    // The counts come as neon, engine, handling, brake and speed. For the neon -1 is also the
    // value for none; for a level it means that the owner has none, so the speed level keeps its
    // 0.
    EXPECT_EQ(loadout.neonIndex, -1);
    EXPECT_EQ(loadout.engineLevel, 3);
    EXPECT_EQ(loadout.handlingLevel, 2);
    EXPECT_EQ(loadout.brakeLevel, 1);
    EXPECT_EQ(loadout.speedLevel, 0);
    // Ten times -1 stands for a missing setup manager. A single -1 can be a real camber, so only
    // the ten together say that there is nothing to take.
    EXPECT_FLOAT_EQ(loadout.customizationData->cambersFront, camber);
    EXPECT_FLOAT_EQ(rig.Customizer().timeout, 2);

    // After the five counts come ten numbers. The first three are the headlight colour, here red;
    // the last four are the front and rear camber and the front and rear travel.
    const std::vector<Value> good{std::int32_t{1},
                                  std::int32_t{5},
                                  std::int32_t{5},
                                  std::int32_t{5},
                                  std::int32_t{5},
                                  1.f,
                                  0.f,
                                  0.f,
                                  0.f,
                                  1.f,
                                  0.f,
                                  -2.f,
                                  -1.f,
                                  0.25f,
                                  0.22f};
    // Short, of another type, not finite, an impossible level or ride height: nothing of it is taken.
    std::vector<std::vector<Value>> bad(6, good);
    // Each copy is spoilt in one place: the last value missing, a float in place of a level, an
    // infinite colour channel, a level of 9 with 5 as the top, a negative travel, and a neon index
    // below -1.
    bad[0].pop_back();
    bad[1][3] = 5.f;
    bad[2][7] = std::numeric_limits<float>::infinity();
    bad[3][2] = std::int32_t{9};
    bad[4][13] = -0.3f;
    bad[5][0] = std::int32_t{-7};
    for (const std::vector<Value>& packet : bad) {
        feed(packet);
        // The good part holds neon 1 and engine level 5, so either would show if values were
        // written while the packet was still being read. Everything has to be checked before the
        // first write.
        EXPECT_EQ(loadout.neonIndex, -1);
        EXPECT_EQ(loadout.engineLevel, 3);
    }
    feed(good);
    EXPECT_EQ(loadout.neonIndex, 1);
    EXPECT_EQ(loadout.speedLevel, 5);
    EXPECT_EQ(loadout.customizationData->headlightColor, kRed);
    EXPECT_FLOAT_EQ(loadout.customizationData->cambersRear, -1) << "a camber of -1 is a camber";
    EXPECT_FLOAT_EQ(loadout.customizationData->suspensionDistanceRear, 0.22f);
}

TEST(CustomizationStream, WritesFiveCountsAndTenNumbersAndMinusOneForWhatTheCarLacks) {
    TestApp app;
    TestWorld world;
    CustomizedCar rig(app);
    // One brake level makes the fourth count differ from its neighbours, so a swapped order would
    // be noticed.
    rig.Upgrades().UpgradeBrake();
    std::vector<std::uint8_t> bytes;
    ViewStream out(bytes);
    rig.Customizer().OnAurexSerializeView(out, {});
    // Through a const span the stream reads; given the vector itself, as above, it appends to it.
    ViewStream in{std::span<const std::uint8_t>(bytes)};
    std::int32_t counts[5];
    for (std::int32_t& count : counts) ASSERT_TRUE(in.Receive(count));
    EXPECT_THAT(counts, ElementsAre(-1, 0, 0, 1, 0));
    float values[10];
    for (float& value : values) ASSERT_TRUE(in.Receive(value));
    // Number 8 follows two colours of three channels and the two cambers, so it is the front
    // travel, here the stock 0.2 m.
    EXPECT_FLOAT_EQ(values[8], 0.2f);
    // Nothing may follow the fifteen values, as the reader counts on a fixed length.
    EXPECT_TRUE(in.AtEnd());

    // Without a neon or an upgrade manager they are -1; without a setup manager all ten numbers are.
    rig.Neon().object.DestroyNow();
    rig.Upgrades().object.DestroyNow();
    rig.Setup().object.DestroyNow();
    std::vector<std::uint8_t> bare;
    ViewStream bareOut(bare);
    // The managers are gone, and the packet still has its full length: the gaps are filled with -1
    // and not left out, or the values after them would be read in the wrong places.
    rig.Customizer().OnAurexSerializeView(bareOut, {});
    ViewStream bareIn{std::span<const std::uint8_t>(bare)};
    for (int i = 0; i < 5; ++i) {
        std::int32_t value = 0;
        ASSERT_TRUE(bareIn.Receive(value));
        EXPECT_EQ(value, -1);
    }
    for (int i = 0; i < 10; ++i) {
        float value = 0;
        // Received as floats, so the filler keeps the type of the values it stands for; an integer
        // -1 here would be refused like any other wrong type.
        ASSERT_TRUE(bareIn.Receive(value));
        EXPECT_EQ(value, -1);
    }
}

}  // namespace
}  // namespace slipline
