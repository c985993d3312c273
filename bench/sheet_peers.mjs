// DuckDB and Polars on the order sheet of bench/generate_sheet.py: each reads the CSV with its
// header, every field as text as it stands, and writes every record back with one more column,
// the quantity times the price, as batchcalc --csv -H -a 'D*E' does.
// usage: node bench/sheet_peers.mjs duckdb|polars THREADS INPUT OUTPUT
//   run with NODE_PATH at the node_modules where bench/sheet.sh installed them
import { runPeer } from './peer_engines.mjs';

const [engine, threads, input, output] = process.argv.slice(2);
const columns = ['id', 'name', 'date', 'quantity', 'price', 'note'];

await runPeer(engine, threads, {
  async duckdb(connection) {
    const types = columns.map((column) => `'${column}': 'VARCHAR'`).join(', ');
    await connection.run(
      `SET preserve_insertion_order = true; COPY (SELECT *, CAST(quantity AS DOUBLE) * ` +
        `CAST(price AS DOUBLE) AS "D*E" FROM read_csv('${input}', header = true, delim = ',', ` +
        `quote = '"', escape = '"', columns = {${types}})) TO '${output}' (HEADER true)`);
  },
  async polars(pl) {
    const schema = Object.fromEntries(columns.map((column) => [column, pl.String]));
    const result = pl.scanCSV(input, { hasHeader: true, schema }).withColumns(
      pl.col('quantity').cast(pl.Float64).mul(pl.col('price').cast(pl.Float64)).alias('D*E'));
    await result.sinkCSV(output, { includeHeader: true, maintainOrder: true }).collect();
  },
});
