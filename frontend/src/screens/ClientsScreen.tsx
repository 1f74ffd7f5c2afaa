export function ClientsScreen() {
  return <section class="screen"><h1>Clients</h1></section>;
}
