#!/usr/bin/env bash
# Release smoke run: the real game, headless, through its runner. Usage: tools/smoke.sh <longshot binary>
set -euo pipefail
BIN="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "smoke: $*" >&2; exit 1; }

# A won quest pays 500 coins and going on writes the next quest and opens level selection.
cat > "$WORK/q3.txt" <<'SCRIPT'
set Tutorial int 1
set Quest int 3
at 0.5 click PopupCanvas/InfoPopUp/Ok
at 1 invoke GameManager LevelManager targetKilled Leader
at 1 invoke GameManager LevelManager targetKilled Bodyguard
at 1.5 invoke GameManager LevelManager targetKilled Bodyguard
at 9 click PopupCanvas/SuccessPopUp/Next
SCRIPT
out="$("$BIN" --headless --scene MainScene --data-dir "$WORK/d1" --script "$WORK/q3.txt" --seconds 10 --dump-state)"
grep -qx '\[analytics\] Level Play3' <<<"$out" || fail "no Level Play3"
grep -qx '\[analytics\] Level Success3' <<<"$out" || fail "no Level Success3"
grep -qx '\[scene\] CrazyLevelScene' <<<"$out" || fail "did not go on to level selection"
last="$(tail -n 1 <<<"$out")"
grep -q '"Quest":4' <<<"$last" && grep -q '"TotalScore":500' <<<"$last" || fail "unexpected state: $last"

# From a fresh data folder through the menus: consent, the day-1 claim, play, the shop with the
# pistol, quest 0, the loading screen, the mission.
cat > "$WORK/menus.txt" <<'SCRIPT'
at 0.5 click PrivacyCanvas/PrivacyPolicy/Accept
at 4.5 click MainCanvas/DailyReward/DayCoin/Day1
at 5 click MainCanvas/Play
at 6 click ShopCanvas/PlayButton
at 7 click LevelCanvas/Levels/Level0
SCRIPT
# The mission file is read in the background: headless frames race ahead of it, so leave room.
out="$("$BIN" --headless --data-dir "$WORK/d0" --script "$WORK/menus.txt" --seconds 30 --dump-state)"
scenes="$(grep '^\[scene\] ' <<<"$out" | tr '\n' ' ')"
[ "$scenes" = "[scene] MainMenu [scene] InAppPurchase [scene] CrazyLevelScene [scene] Loading [scene] MainScene " ] ||
  fail "menu path went: $scenes"
last="$(tail -n 1 <<<"$out")"
for kv in '"PrivacyPolicy":1' '"Sound":1' '"TotalScore":100' '"SelectedWeapon":0' '"Quest":0' '"Scene":"MainScene"'; do
  grep -qF "$kv" <<<"$last" || fail "menu path state lacks $kv: $last"
done
grep -q '^\[error\]' <<<"$out" && fail "errors on the menu path: $(grep '^\[error\]' <<<"$out" | head -3)"

# The demo bot plays from the first scene and wins every quest, the last one (two firing
# positions) at about 160 game seconds.
out="$("$BIN" --headless --bot --data-dir "$WORK/d2" --seconds 240)"
for q in 0 1 2 3 4 5 6 7 8 9; do
  grep -qx "\[analytics\] Level Success$q" <<<"$out" || fail "bot did not win quest $q"
done
grep -q '^\[error\]' <<<"$out" && fail "errors during the bot run: $(grep '^\[error\]' <<<"$out" | head -3)"

# The bullet camera: a shot on a special-attack head hides the HUD, replays the bullet from the
# player's camera and kills with the stored hit when it arrives; the HUD comes back.
cat > "$WORK/bulletcam.txt" <<'SCRIPT'
at 0.5 invoke ShootingRange EnableDisableObjects Execute
at 2 invoke "ShootingRange/Marksman/Head" LocationDamage ApplyDamage 40 0,0,1 0,1.6,-30 Player/CameraRig/MainCamera/Weapons true false
at 2.1 dump HUDCanvas/HudPanel/Crosshair
at 14 dump HUDCanvas/HudPanel/Crosshair
SCRIPT
out="$("$BIN" --headless --scene MainScene --data-dir "$WORK/d4" --script "$WORK/bulletcam.txt" --seconds 14.5)"
hud="$(grep '^\[dump\] HUDCanvas/HudPanel/Crosshair ' <<<"$out" | cut -c1-80)"
grep -q '"active":false' <<<"$(head -n 1 <<<"$hud")" || fail "the bullet camera did not hide the HUD"
grep -qx '\[log\] kill shot' <<<"$out" || fail "the bullet never delivered its kill shot"
grep -qx '\[log\] headddd' <<<"$out" || fail "the bullet did not reach the head"
grep -q '"active":true' <<<"$(tail -n 1 <<<"$hud")" || fail "the HUD did not come back after the bullet camera"

# Test ads from the main menu: with ad settings an interstitial shows and closes and a rewarded
# video watched to its end pays 100 coins; with none, each placement says once why it cannot load.
cat > "$WORK/ads.txt" <<'SCRIPT'
set PrivacyPolicy int 1
set Reward int 1
at 2 invoke AdLayer MediationManager ShowAdmobInterstial
at 2.5 click AdLayer/Interstitial/Close
at 3 invoke AdLayer MediationManager ShowAdmobRewardedVideo
at 5 click AdLayer/RewardedVideo/Close
at 5.5 state
SCRIPT
out="$(env LONGSHOT_AD_APP_ID=smoke-app LONGSHOT_AD_BANNER_ID=smoke-banner LONGSHOT_AD_RECTANGLE_ID=smoke-rect \
  LONGSHOT_AD_INTERSTITIAL_ID=smoke-inter LONGSHOT_AD_REWARDED_ID=smoke-video LONGSHOT_AD_VIDEO_SECONDS=1 \
  "$BIN" --headless --scene MainMenu --data-dir "$WORK/d5" --script "$WORK/ads.txt" --seconds 6)"
grep -qx '\[log\] HandleAdClosed event received' <<<"$out" || fail "the test interstitial did not show and close"
grep -qx '\[log\] HandleRewardedAdClosed event received' <<<"$out" || fail "the test video did not close"
grep -q '"TotalScore":100' <<<"$(grep '^\[state\]' <<<"$out")" || fail "the watched video paid no coins"
grep -q '^\[error\]' <<<"$out" && fail "errors with test ads: $(grep '^\[error\]' <<<"$out" | head -3)"
out="$("$BIN" --headless --scene MainMenu --data-dir "$WORK/d6" --seconds 5)"
[ "$(grep -c '^\[warning\] Ad network: .* will not load: no application id is set' <<<"$out")" -eq 4 ] ||
  fail "without ad settings each of the four placements should say once why it does not load"

# Enemies: quest 3's guards see a player who steps into the open in front of them and shoot until
# the player dies; quest 1's roof patroller hears an unsilenced shot it cannot see and hunts.
cat > "$WORK/guards.txt" <<'SCRIPT'
set Tutorial int 1
set Quest int 3
at 0.5 click PopupCanvas/InfoPopUp/Ok
at 1 invoke Player PlayerWalker Teleport -74,0.1,158
SCRIPT
out="$("$BIN" --headless --scene MainScene --data-dir "$WORK/e1" --script "$WORK/guards.txt" --seconds 25)"
grep -qx '\[log\] Player died' <<<"$out" || fail "the quest 3 guards did not kill a player standing in the open"
grep -qx '\[analytics\] Level Failed3' <<<"$out" || fail "the player's death did not fail quest 3"
cat > "$WORK/hear.txt" <<'SCRIPT'
set Tutorial int 1
set Quest int 1
at 0.5 click PopupCanvas/InfoPopUp/Ok
at 1 invoke Player PlayerWalker Teleport 60,0.1,162
at 2.5 dump Patrol
at 3 key Mouse0 press
at 4 dump Patrol
SCRIPT
out="$("$BIN" --headless --scene MainScene --data-dir "$WORK/e2" --script "$WORK/hear.txt" --seconds 4.5)"
dumps="$(grep '^\[dump\] Patrol ' <<<"$out")"
grep -q '"heardPlayer":false' <<<"$(head -n 1 <<<"$dumps")" || fail "the patroller heard a shot before it was fired"
grep -q '"heardPlayer":true' <<<"$(tail -n 1 <<<"$dumps")" || fail "the patroller did not hear the unsilenced shot"

# A malformed script stops the run with its line number.
printf 'at 0 state\nat zero quit\n' > "$WORK/bad.txt"
set +e
out="$("$BIN" --headless --data-dir "$WORK/d3" --script "$WORK/bad.txt" --seconds 1 2>/dev/null)"
code=$?
set -e
[ "$code" -ne 0 ] || fail "malformed script exited 0"
grep -q 'bad.txt:2:' <<<"$out" || fail "malformed script error lacks its line number"
echo "smoke: ok"
