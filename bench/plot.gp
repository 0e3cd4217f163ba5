# ns per call by export and implementation, from report.py's plot.dat.
# gnuplot -e "data='plot.dat'; out='ns-per-call.png'" plot.gp
set terminal pngcairo size 1500,750 font "sans,10" noenhanced
set output out
set style data histogram
set style histogram clustered gap 1
set style fill solid 0.9 border -1
set boxwidth 0.9
set logscale y
set yrange [1:*]
set ylabel "ns per call (median, geometric mean over operand sets; log scale)"
set xtics rotate by -30 nomirror
set key outside right top vertical
set grid ytics
set datafile missing "-"
# Nine implementations: the ninth must not repeat the first colour.
set linetype 9 linecolor rgb "#8c564b"
columns = system("awk 'NR == 1 { print gsub(/\"/, \"\") / 2 + 1 }' " . data) + 0
plot for [c=2:columns] data using c:xtic(1) title columnheader(c)
