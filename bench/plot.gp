# ns per call by export and implementation, from report.py's plot files:
# decimal exports in the upper panel, integer exports in the lower one.
# gnuplot -e "decimal='plot-decimal.dat'; integer='plot-integer.dat'; out='ns-per-call.png'" plot.gp
set terminal pngcairo size 1500,1100 font "sans,10" noenhanced
set output out
set style data histogram
set style histogram clustered gap 1
set style fill solid 0.9 border -1
set boxwidth 0.9
set logscale y
set yrange [0.5:*]
set ylabel "ns per call (median, geometric mean over operand sets; log scale)"
set xtics rotate by -20 nomirror
set key outside right top vertical
set grid ytics
set datafile missing "-"
set linetype 9 linecolor rgb "#8c564b"
columns(file) = system("awk 'NR == 1 { print gsub(/\"/, \"\") / 2 + 1 }' " . file) + 0
set multiplot layout 2,1
set title "decimal exports"
plot for [c=2:columns(decimal)] decimal using c:xtic(1) title columnheader(c)
set title "integer exports"
plot for [c=2:columns(integer)] integer using c:xtic(1) title columnheader(c)
unset multiplot
