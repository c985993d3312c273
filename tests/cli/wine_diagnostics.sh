# Sourced by the tool's end-to-end tests, which run it natively and under Wine.
# Wine may print its own diagnostics ("0024:fixme:...") on the tool's standard error; only the
# tool's lines are compared. drop_wine_diagnostics FILE takes Wine's out of FILE.
drop_wine_diagnostics() {
  sed -i '/^[0-9a-f]\{4\}:\(err\|fixme\|warn\):/d' "$1"
}
