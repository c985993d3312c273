# 60000 rows of every kind the tool meets, for the tests of pieces: short and long numbers, rows
# without C and with a zero in B (each "error" when the formula names C or divides by B), blank
# lines, CR LF line ends, more fields than the formula names.
# usage: awk -v seed=N -f mixed_rows.awk > rows
BEGIN {
  srand(seed);
  for (i = 1; i <= 60000; ++i) {
    if (i % 97 == 0) { print ""; continue }
    if (i % 89 == 0) { printf "%d,0\r\n", i; continue }
    if (i % 83 == 0) { printf "%.17f,12345678901234567890.5,%d,4,5\n", rand() * 1000, i; continue }
    printf "%.*f,%d,%.3f\n", i % 7, (rand() - 0.5) * 2000, i, rand() * 10
  }
}
