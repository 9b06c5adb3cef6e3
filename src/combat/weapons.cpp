// The fire routines, weapon choice and explosions.  The same routines serve
// the local tank, computer tanks and shots announced by remote players;
// only the local tank's shots are sent on.

#include "combat/explode.h"
#include "combat/player_tank.h"
#include "combat/projectiles.h"
#include "platform/image_catalogue.h"
#include "shell/form.h"

namespace vantorix {
namespace {

template <class T>
std::shared_ptr<T> CreateProjectile(TForm1& form, int image, int sizeImage, uint32_t owner) {
  auto shot = form.DXSpriteEngine.Create<T>(form, owner);
  shot->Image = image;
  const ImageItem& size = form.ImageList.Item(sizeImage);
  shot->Width = size.PatternWidth();
  shot->Height = size.PatternHeight();
  shot->SetZ(kTankLayer);
  return shot;
}

}  // namespace

std::shared_ptr<TExplode> TForm1::CreateExplosion(int image, double x, double y) {
  auto explosion = DXSpriteEngine.Create<TExplode>();
  explosion->ImageIndex = image;
  explosion->X = x;
  explosion->Y = y;
  explosion->StartExplosion();
  return explosion;
}

void TForm1::AnnounceFire(WeaponKind weapon, double x, double y, int direction, bool local) {
  if (!local || !Match.NetGame) return;
  const bool guaranteed = weapon == wpGrenade || weapon == wpRocket || weapon == wpMine;
  Net->SendFire(weapon, static_cast<int>(x), static_cast<int>(y), direction, guaranteed);
}

void TForm1::FireGun(int32_t Direction, uint32_t Owner, double x, double y, bool Local) {
  PlaySampleNear("m", x, y);
  AnnounceFire(wpGun, x, y, Direction, Local);
  auto shot = CreateProjectile<TShot>(*this, kImgShot, kImgShot, Owner);
  shot->Direction = Direction;
  shot->X = x;
  shot->Y = y;
}

void TForm1::FireFlame(int32_t Direction, uint32_t Owner, double x, double y, bool Local) {
  PlaySampleNear("flame", x, y);
  AnnounceFire(wpFlame, x, y, Direction, Local);
  auto flame = CreateProjectile<TFlame>(*this, kImgFlame, kImgShot, Owner);
  flame->Direction = Direction;
  flame->SpeedBonus = kFlameSpeedBonus;
  // Successive flames show successive patterns, so the stream flickers.
  ++Match.NextFlameFrame;
  if (Match.NextFlameFrame > 16) Match.NextFlameFrame = 0;
  flame->FlameFrame = Match.NextFlameFrame;
  flame->X = x - 10;
  flame->Y = y - 10;
}

void TForm1::FireGrenade(int32_t Direction, uint32_t Owner, double x, double y, bool Local) {
  AnnounceFire(wpGrenade, x, y, Direction, Local);
  auto grenade = CreateProjectile<TGrenade>(*this, kImgShot, kImgShot, Owner);
  PlaySampleNear("g", x, y);
  grenade->Direction = Direction;
  grenade->X = x;
  grenade->Y = y;
}

void TForm1::FireMine(int32_t Direction, uint32_t Owner, double x, double y, bool Local) {
  AnnounceFire(wpMine, x, y, Direction, Local);
  auto mine = CreateProjectile<TMine>(*this, kImgMine, kImgMine, Owner);
  mine->X = x;
  mine->Y = y;
}

void TForm1::FireRocket(int32_t Direction, uint32_t Owner, double x, double y, bool Local) {
  AnnounceFire(wpRocket, x, y, Direction, Local);
  auto rocket = CreateProjectile<TRocket>(*this, kImgRocket, kImgRocket, Owner);
  rocket->Direction = Direction;
  rocket->Frame = Direction / 8.0;
  rocket->X = x + rocket->Width / 2;
  rocket->Y = y + rocket->Height / 2;
}

void TForm1::NextWeapon() {
  // Gun, grenades, rockets, flamethrower, mines, and round again.
  switch (Match.SelectedWeapon) {
    case wpGun: Match.SelectedWeapon = wpGrenade; break;
    case wpGrenade: Match.SelectedWeapon = wpRocket; break;
    case wpRocket: Match.SelectedWeapon = wpFlame; break;
    case wpFlame: Match.SelectedWeapon = wpMine; break;
    default: Match.SelectedWeapon = wpGun; break;
  }
}

void TForm1::AutoSelectWeapon() {
  // Each test sees the choice an earlier one may just have made, so one
  // frame can skip several empty weapons; the gun ends every search.
  const TPlayerSprite& tank = *PlayerSprite;
  if (Match.SelectedWeapon == wpGrenade && tank.GrenadeAmmo == 0) NextWeapon();
  if (Match.SelectedWeapon == wpRocket && tank.RocketAmmo == 0) NextWeapon();
  if (Match.SelectedWeapon == wpMine && tank.MineAmmo == 0) NextWeapon();
  if (Match.SelectedWeapon == wpFlame && tank.FlameAmmo == 0) NextWeapon();
}

}  // namespace vantorix
